// Reachability, opening addresses, language and version on the desktop.
#include "backends/desktop/DesktopSystemServices.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backends/shared/Environment.h"
#include "engine/Log.h"

namespace bg::platform::desktop {

Reachability DesktopSystemServices::NetworkReachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::NotReachable;
    }
    Reachability result = Reachability::NotReachable;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        const bool usable =
            (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0 &&
            entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        if (usable) {
            result = Reachability::ReachableViaLocalArea;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

bool DesktopSystemServices::IsOpenableUrl(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) {
        return false;
    }
    for (const char c : url) {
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
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            char program[] = "xdg-open";
            std::string argument = url;
            char* argv[] = {program, argument.data(), nullptr};
            execvp(program, argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

std::string DesktopSystemServices::VersionText() const {
    return BuildVersionText();
}

std::string DesktopSystemServices::DeviceLanguage() const {
    return LanguageFromEnvironment();
}

}  // namespace bg::platform::desktop
