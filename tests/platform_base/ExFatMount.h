// A folder on a real exFAT file system for one test: an image file in a temporary folder of its
// own, a loop device and the FUSE driver (mkfs.exfat from exfatprogs, mount.exfat-fuse from
// exfat-fuse). exFAT has no hard links and no rename that keeps a taken name, as many shared
// folders on network drives. Where the machine does not allow the mount (not root, no /dev/fuse,
// no free loop device, a tool missing), Skipped() says why. Every step is bounded in time.
#pragma once

#include "tests/platform_base/ChildWait.h"
#include "tests/platform_base/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

class ExFatMount
{
public:
    ExFatMount()
    {
        if (::geteuid() != 0) {
            m_skipped = "a mount needs root";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_skipped = "no /dev/fuse";
            return;
        }
        const std::string image = m_tmp.Path("exfat.img");
        const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::ftruncate(fd, 16 << 20) != 0) {
            m_skipped = "no image file";
            if (fd >= 0) ::close(fd);
            return;
        }
        ::close(fd);
        if (!Run({"mkfs.exfat", image}, "mkfs.exfat (package exfatprogs)")) return;
        if (!Run({"losetup", "-f", "--show", image}, "no free loop device: losetup")) return;
        m_device = Output();
        while (!m_device.empty() && (m_device.back() == '\n' || m_device.back() == ' ')) m_device.pop_back();
        if (m_device.rfind("/dev/", 0) != 0) {
            m_skipped = "losetup named no device: " + m_device;
            m_device.clear();
            return;
        }
        ::mkdir(m_tmp.Path("mnt").c_str(), 0755);
        if (!Run({"mount.exfat-fuse", m_device, m_tmp.Path("mnt")}, "mount.exfat-fuse (package exfat-fuse)")) return;
        struct statfs fs;
        constexpr long kFuseMagic = 0x65735546;
        if (::statfs(m_tmp.Path("mnt").c_str(), &fs) != 0 || fs.f_type != kFuseMagic) {
            m_skipped = "the folder is not the FUSE mount";
            return;
        }
        m_mounted = true;
    }
    ~ExFatMount()
    {
        if (m_mounted && !Run({"umount", m_tmp.Path("mnt")}, "umount")) Run({"umount", "-l", m_tmp.Path("mnt")}, "umount");
        if (!m_device.empty()) Run({"losetup", "-d", m_device}, "losetup");
    }
    ExFatMount(const ExFatMount&) = delete;
    ExFatMount& operator=(const ExFatMount&) = delete;

    // Empty when the folder is mounted, else why not.
    const std::string& Skipped() const { return m_skipped; }
    // A path in the mounted folder.
    std::string Path(const std::string& name = {}) const
    {
        return name.empty() ? m_tmp.Path("mnt") : m_tmp.Path("mnt/" + name);
    }

private:
    // Runs a tool (searched on the path, with the system folders added), its output in a file;
    // false with m_skipped set when it cannot start, fails or takes longer than 30 s.
    bool Run(const std::vector<std::string>& args, const std::string& what)
    {
        const std::string out = m_tmp.Path("tool.out");
        const pid_t child = ::fork();
        if (child < 0) {
            m_skipped = what + ": no process";
            return false;
        }
        if (child == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) ::dup2(null, 0);
            const char* path = ::getenv("PATH");
            const std::string search = std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
            ::setenv("PATH", search.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        if (!WaitOrKill(child, status, 30000)) {
            m_skipped = what + " did not end within 30 s";
            return false;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        m_skipped = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? what + " is not installed"
                                                                     : what + " failed: " + Output();
        return false;
    }
    std::string Output() const
    {
        std::ifstream in(m_tmp.Path("tool.out"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder m_tmp;
    std::string m_device;
    std::string m_skipped;
    bool m_mounted = false;
};
