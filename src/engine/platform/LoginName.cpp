#include "platform/LoginName.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orvex {

std::string LoginName()
{
    const uid_t uid = geteuid();
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        const int error = getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == 0 && found && found->pw_name && found->pw_name[0] != '\0')
            return found->pw_name;
        // A container or a network account without an entry: the ID still
        // names the user unambiguously, where an environment variable could
        // name anyone.
        return std::to_string(uid);
    }
}

} // namespace orvex
