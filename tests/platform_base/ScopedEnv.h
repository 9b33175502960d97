// Sets environment variables for one test and puts the old values back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class ScopedEnv
{
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    // value null: unset.
    void Set(const std::string& name, const char* value)
    {
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }
    // HOME and XDG_CONFIG_HOME in a folder, and one locale name for every locale category.
    void PinUser(const std::string& folder, const char* locale = "de_DE.UTF-8")
    {
        Set("HOME", folder.c_str());
        Set("XDG_CONFIG_HOME", (folder + "/config").c_str());
        PinLocale(locale);
    }
    void PinLocale(const char* locale)
    {
        Set("LC_ALL", nullptr);
        Set("LC_TIME", nullptr);
        Set("LC_NUMERIC", nullptr);
        Set("LANG", locale);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
