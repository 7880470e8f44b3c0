/*
 * Stores each document as a file and reports failures as text instead of throwing them on purpose.
 * Write sends the text through WriteDurably into a temporary file and only then renames it, so
 * Read sees a complete document. SetAside and Remove work on the same path, built from the folder
 * and the document's name. The object holds nothing but the folder, so every call looks at the
 * disk anew.
 */
#include "backends/shared/FileSaveStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"

namespace bg::platform {
namespace {

// Stops looking for a free set-aside name after this many; a folder holding that many
// unusable documents has a problem a person must look at.
constexpr int kMaxSetAside = 1000;

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Writes `text` to `path` completely and flushes it to the disk; answers 0 or the errno.
int WriteDurably(const std::string& path, const std::string& text) {
    // Truncating matters when an earlier run left a longer temporary file behind. The mode applies
    // only when this call creates the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    std::size_t written = 0;
    // One write may take fewer bytes than asked, so the loop goes on from the count reached; an
    // interrupted call is repeated from the same place.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Kept before the close, which may set errno itself.
            const int error = errno;
            ::close(fd);
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename makes it the document: otherwise a
    // power cut could leave an empty file under the document's name.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

// Anything but a clear "no such file" counts as taken, because a rename onto an existing name
// would replace it silently. lstat also sees a symbolic link whose target is gone.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

FileSaveStore::FileSaveStore(std::string folder) : folder_(std::move(folder)) {}

StoredDocument FileSaveStore::Read(const std::string& name) const {
    const std::string path = PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is no error: the caller gets a default-made StoredDocument without a
        // message.
        if (errno == ENOENT) {
            return {};
        }
        return {StoredDocument::State::Unreadable, "", path + ": " + ErrorText(errno)};
    }
    StoredDocument document{StoredDocument::State::Found, "", ""};
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Replaces the whole answer, so a text read halfway is never handed out as a document.
            document = {StoredDocument::State::Unreadable, "", path + ": " + ErrorText(errno)};
            break;
        }
        document.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return document;
}

// Answers an empty string on success, otherwise the path concerned and the reason.
std::string FileSaveStore::Write(const std::string& name, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return folder_ + ": " + error.message();
    }
    const std::string path = PathOf(name);
    // In the same folder as the document, since a rename cannot cross file systems.
    const std::string temporary = path + ".tmp";
    if (const int failure = WriteDurably(temporary, text); failure != 0) {
        ::unlink(temporary.c_str());
        return temporary + ": " + ErrorText(failure);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return path + ": " + ErrorText(failure);
    }
    return "";
}

void FileSaveStore::Remove(const std::string& name) {
    const std::string path = PathOf(name);
    // Removing what is not there counts as done. Other failures go to the log, as the method
    // answers nothing.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        engine::Log::Error("Could not remove " + path + ": " + ErrorText(errno));
    }
    ::unlink((path + ".tmp").c_str());  // left by a kill between write and rename
}

SetAsideDocument FileSaveStore::SetAside(const std::string& name) {
    const std::string path = PathOf(name);
    for (int number = 1; number <= kMaxSetAside; ++number) {
        const std::string kept = path + ".unusable-" + std::to_string(number);
        if (Exists(kept)) {
            continue;
        }
        // A failed rename, also for a missing document, ends the search: another number would not
        // help. With -1 and -2 taken, the document becomes -3.
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            return {"", ErrorText(errno)};
        }
        return {kept, ""};
    }
    return {"", std::to_string(kMaxSetAside) + " unusable documents are kept already"};
}

std::string FileSaveStore::DefaultFolder(const std::string& appName) {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state != '\0') {
        return std::string(state) + "/" + appName;
    }
    // Without HOME the path starts at the working directory. The folder is only named here, not
    // created.
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/state/" + appName;
}

}  // namespace bg::platform
