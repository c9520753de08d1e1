// RemotePatchFixture: reads of the saved config files and of config values for the remote patch
// tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/config/ConfigTools.h"

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(Velloran::ConfigTools::PersistentFilePath(name));
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
inline bool HasFile(const std::string& name) {
    return std::filesystem::exists(Velloran::ConfigTools::PersistentFilePath(name));
}
inline std::string Value(const std::string& path) {
    auto p = Velloran::ConfigTools::LoadConfig()->GetProperty(path);
    return p ? p->Value() : "<none>";
}
