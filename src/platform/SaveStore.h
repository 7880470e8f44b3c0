// SaveStore: documents the game keeps across runs and across being killed at any moment
// (the match being played), each one text under a short name. Write replaces a document
// whole: whenever the process ends, a later Read gives either the text before the Write or
// the text after it, never a mix. SetAside keeps a document that could not be used under
// another name, for a person to look at, so that the next start no longer finds it.
// What a document means, and whether it is damaged, is the caller's business.
#pragma once

#include <string>

namespace bg::platform {

struct StoredDocument {
    enum class State {
        Absent,      // nothing is stored under the name
        Found,       // `text` is the stored document
        Unreadable,  // something is stored but cannot be read; `problem` says why
    };
    State state = State::Absent;
    std::string text;
    std::string problem;
};

struct SetAsideDocument {
    std::string keptAs;   // where the document is kept now (a path or a key), empty on failure
    std::string problem;  // why it could not be moved, when keptAs is empty
};

class SaveStore {
public:
    virtual ~SaveStore() = default;
    virtual StoredDocument Read(const std::string& name) const = 0;
    // Replaces the document. Answers an empty text, or why it could not be stored (then the
    // previous document, if any, stays as it was). It logs nothing.
    [[nodiscard]] virtual std::string Write(const std::string& name, const std::string& text) = 0;
    // Removes the document; nothing happens when there is none.
    virtual void Remove(const std::string& name) = 0;
    // Moves the document out of the way, never deleting it, and answers where it went. It
    // logs nothing: the caller writes the one line about the document.
    virtual SetAsideDocument SetAside(const std::string& name) = 0;
};

}  // namespace bg::platform
