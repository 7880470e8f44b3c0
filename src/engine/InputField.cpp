/*
 * Edits UTF-8 text by whole code points and mirrors it into the two labels. Typing and backspace
 * both build a new string and pass it to SetText, which cuts it, stores it, refreshes the labels
 * and raises the change signal.
 */
#include "engine/InputField.h"

#include "engine/CopyMap.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace bg::engine {
namespace {

// Bytes of the form 10xxxxxx continue a character, so 0xC3 0xA9 counts as one code point.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// `text` cut after `limit` UTF-8 code points (0 = no limit).
std::string CutToLimit(const std::string& text, std::size_t limit) {
    if (limit == 0) {
        return text;
    }
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i])) {
            // Tested before counting, so the cut falls on the first byte of the code point past
            // the limit: "abc" with limit 2 returns at i = 2.
            if (points == limit) {
                return text.substr(0, i);
            }
            ++points;
        }
    }
    return text;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    std::string cut = CutToLimit(text, characterLimit);
    // Typing into a full field cuts back to the same text, so no signal is raised.
    if (cut == text_) {
        RefreshLabels();
        return;
    }
    text_ = std::move(cut);
    RefreshLabels();
    onValueChanged.Raise(text_);
}

void InputField::TypeText(const std::string& typed) {
    if (interactable) {
        SetText(text_ + typed);
    }
}

void InputField::Backspace() {
    if (!interactable || text_.empty()) {
        return;
    }
    std::size_t end = text_.size() - 1;
    // Walks back to the character's first byte, so that a multi-byte character is removed whole.
    while (end > 0 && IsContinuationByte(text_[end])) {
        --end;
    }
    SetText(text_.substr(0, end));
}

void InputField::OnTap() {
    if (interactable) {
        GetScene().Focus(this);
    }
}

void InputField::RemapReferences(const CopyMap& map) {
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
}

void InputField::RefreshLabels() {
    if (textComponent != nullptr) {
        textComponent->text = text_;
    }
    if (placeholder != nullptr) {
        placeholder->Object().SetActive(text_.empty());
    }
}

}  // namespace bg::engine
