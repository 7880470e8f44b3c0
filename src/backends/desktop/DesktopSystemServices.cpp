// Reachability, opening addresses, language, version and the user's documents on the desktop.
#include "backends/desktop/DesktopSystemServices.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "backends/shared/Environment.h"
#include "engine/Log.h"

namespace bg::platform::desktop {

// Looks only at the state of the local interfaces and sends nothing, so it cannot tell whether a
// given server answers. A failed query counts as not reachable.
Reachability DesktopSystemServices::NetworkReachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::NotReachable;
    }
    Reachability result = Reachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // The list has an entry for each address, and some carry no address or one of another
        // family. An interface therefore counts only through an IPv4 or IPv6 entry, and the null
        // test must come before the family is read.
        const bool usable =
            (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
            entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        if (usable) {
            // One usable interface settles the answer; wired, wireless and mobile links are not
            // told apart.
            result = Reachability::ReachableViaLocalArea;
            break;
        }
    }
    // The list was allocated by getifaddrs, so the loop leaves by break rather than return to get
    // here.
    freeifaddrs(list);
    return result;
}

bool DesktopSystemServices::IsOpenableUrl(const std::string& url) {
    // The scheme must stand at the very start and in lower case.
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, bytes of UTF-8 text would be negative and fall under the 0x20
        // limit; as unsigned values they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

void DesktopSystemServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Error("not opening an address that is not a plain http(s) address");
        return;
    }
    // Double fork so the browser launcher is never left as a zombie and never blocks.
    const pid_t child = fork();
    if (child < 0) {
        engine::Log::Error("cannot start xdg-open");
        return;
    }
    if (child == 0) {
        // The middle process exits at once, so the launcher is orphaned and the system reaps it.
        // If this second fork fails, the middle process exits just the same and the caller is not
        // told.
        if (fork() == 0) {
            // Detaches the launcher from the game's terminal; if the device cannot be opened, it
            // keeps the inherited streams.
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            // execvp wants writable strings, hence the local copies. It searches PATH for the
            // program.
            char program[] = "xdg-open";
            std::string argument = url;
            char* argv[] = {program, argument.data(), nullptr};
            execvp(program, argv);
            // Reached only when execvp failed. _exit skips the exit handlers and stream buffers
            // copied from the game, which must not run a second time here.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Collects the middle process, which ends almost at once, so this wait is short.
    waitpid(child, &status, 0);
}

std::string DesktopSystemServices::VersionText() const {
    return BuildVersionText();
}

std::string DesktopSystemServices::DeviceLanguage() const {
    return LanguageFromEnvironment();
}

}  // namespace bg::platform::desktop

namespace bg::platform::desktop {

namespace {

// An unset variable and an empty one both come back as an empty string.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The documents folder of the user-dirs file (XDG_DOCUMENTS_DIR="$HOME/Documents"), or empty.
std::string UserDirsDocuments(const std::string& home) {
    const std::string config = Variable("XDG_CONFIG_HOME");
    std::ifstream in((config.empty() ? home + "/.config" : config) + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The prefix test comes first, so back() is never called on an empty line.
        if (line.rfind(kKey, 0) != 0 || line.back() != '"') {
            continue;
        }
        // Keeps what stands between the quotes. With a home of /home/user, "$HOME/Papers" becomes
        // /home/user/Papers; the 5 below is the length of "$HOME".
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        // The first matching line decides. A path that is not absolute is dropped, and
        // DocumentsFolder then falls back to its default.
        return value.rfind('/', 0) == 0 ? value : std::string();
    }
    return {};
}

// Writes `text` to a new file at `path` (never over one that is there); false on failure,
// leaving no partial file.
bool WriteNewFile(const std::string& path, const std::string& text) {
    // O_EXCL makes the test for an existing file and its creation a single step, so no other
    // program can slip in between. A taken name fails with EEXIST, which HandToUser looks for.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    // write may accept only part of the text, so the loop goes on from where it stopped.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The text counts as saved only once fsync has succeeded. close stands first in the next test
    // so that the descriptor is released on either outcome.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Without slashes or a leading dot, the name can neither leave the folder nor be hidden. A name of
// 200 characters grows to at most 205 with the suffix "-1000", still under the 255 bytes that
// common Linux file systems allow.
bool DesktopSystemServices::IsPlainFileName(const std::string& name) {
    constexpr std::size_t kLongestName = 200;
    if (name.empty() || name.size() > kLongestName || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-' || c == '_';
    });
}

std::string DesktopSystemServices::DocumentsFolder() {
    if (const std::string set = Variable("XDG_DOCUMENTS_DIR"); !set.empty()) {
        return set;
    }
    const std::string home = Variable("HOME");
    // Without a home folder the user-dirs file is not looked at either; HandToUser reports the
    // empty result as an error.
    if (home.empty()) {
        return {};
    }
    const std::string listed = UserDirsDocuments(home);
    return listed.empty() ? home + "/Documents" : listed;
}

HandedDocument DesktopSystemServices::HandToUser(const std::string& name, const std::string& text) {
    if (!IsPlainFileName(name)) {
        engine::Log::Error("not saving a document under a name that is not a plain file name");
        return {};
    }
    const std::string folder = DocumentsFolder();
    std::error_code error;
    // create_directories returns false when the folder is already there, so the comma expression
    // judges by `error` instead.
    if (folder.empty() || (std::filesystem::create_directories(folder, error), error)) {
        engine::Log::Error("no documents folder to save " + name + " in");
        return {};
    }
    // "match.mat", then "match-2.mat", "match-3.mat" ...
    const std::size_t dot = name.rfind('.');
    // Splits at the last dot: "a.b.mat" gives "a.b" and ".mat", so its second copy is "a.b-2.mat".
    // A leading dot was refused above, so the stem is never empty.
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    constexpr int kMostCopies = 1000;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const std::string path =
            folder + "/" + (copy == 1 ? name : stem + "-" + std::to_string(copy) + extension);
        // Trying to create each name, rather than looking for a free one first, keeps two programs
        // from picking the same file.
        if (WriteNewFile(path, text)) {
            return {true, path};
        }
        // Only a taken name is worth another try. errno comes from the call just made, so put
        // nothing in between that could change it.
        if (errno != EEXIST) {
            engine::Log::Error("cannot write " + path);
            return {};
        }
    }
    engine::Log::Error("too many documents named like " + name + " in " + folder);
    return {};
}

}  // namespace bg::platform::desktop
