// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Makes a uniquely named folder on construction and deletes it on destruction; the file helpers
// resolve their names through Path, so a plain name lands inside that folder. Copying is disabled
// because a second owner would delete the folder under the first.
class TempFolder
{
public:
    TempFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qtest-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        m_path = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A test may have taken the owner's rights away, which would stop remove_all from listing
        // the folder; ec keeps file errors from being thrown out of the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path (ASCII), with a name appended.
    std::string Path(const std::string& name = {}) const
    {
        return name.empty() ? m_path : m_path + "/" + name;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
