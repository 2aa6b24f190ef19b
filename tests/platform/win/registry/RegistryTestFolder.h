// A private temporary folder for one registry test, with ORVANDEL_REGISTRY pointed at a store file
// inside it (in a subfolder that does not exist yet) until the test ends.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

class RegistryTestFolder {
public:
    RegistryTestFolder() {
        m_dir = test_support::MakeTempFolder("orvandel-reg");
        m_storePath = m_dir + "/config/user.reg";
        if (const char* old = std::getenv("ORVANDEL_REGISTRY")) {
            m_oldValue = old;
        }
        test_support::SetEnvironment("ORVANDEL_REGISTRY", m_storePath.c_str(), 1);
    }

    ~RegistryTestFolder() {
        if (m_oldValue) {
            test_support::SetEnvironment("ORVANDEL_REGISTRY", m_oldValue->c_str(), 1);
        } else {
            test_support::UnsetEnvironment("ORVANDEL_REGISTRY");
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    RegistryTestFolder(const RegistryTestFolder&) = delete;
    RegistryTestFolder& operator=(const RegistryTestFolder&) = delete;

    const std::string& Dir() const { return m_dir; }
    const std::string& StorePath() const { return m_storePath; }

    // The store file's bytes, or nothing when it does not exist.
    std::optional<std::string> ReadStore() const { return ReadFile(m_storePath); }

    void WriteStore(const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(m_storePath).parent_path());
        std::ofstream(m_storePath, std::ios::binary) << text;
    }

    static std::optional<std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static unsigned Mode(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
    }

private:
    std::string m_dir;
    std::string m_storePath;
    std::optional<std::string> m_oldValue;
};
