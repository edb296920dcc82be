// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/reg/Commands.h"

#include "platform/framework/Registry.h"
#include "tools/reg/KeyName.h"
#include "tools/reg/RegKey.h"
#include "tools/reg/Regedit4.h"
#include "tools/reg/ToolError.h"
#include "tools/reg/ValueText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace regtool {
namespace {

constexpr char ToolName[] = "tumblewick-reg";
constexpr std::string_view ColumnSeparator = "    ";
constexpr std::string_view UnnamedValueLabel = "(Default)";
// Far beyond any hive this program writes; larger files are refused unread.
constexpr std::uintmax_t MaxImportFileBytes = 16 * 1024 * 1024;

void PrintValue(std::ostream &out, const RegValue &value) {
    out << ColumnSeparator << (value.name.empty() ? UnnamedValueLabel : value.name)
        << ColumnSeparator << TypeName(value.type) << ColumnSeparator << DataText(value) << '\n';
}

void Query(const Arguments &arguments, std::ostream &out) {
    const RegKey key = RegKey::Open(StoredKeyPath(ParseKeyName(arguments.operands[0])));
    out << FullKeyName(key.Path()) << '\n';
    if (arguments.valueName) {
        const auto value = key.FindValue(*arguments.valueName);
        if (!value)
            throw ToolError("Value '" + *arguments.valueName + "' does not exist in key " +
                            FullKeyName(key.Path()));
        PrintValue(out, *value);
        return;
    }
    for (const RegValue &value : key.Values())
        PrintValue(out, value);
    for (const std::string &name : key.SubKeyNames())
        out << FullKeyName(JoinKeyPath(key.Path(), name)) << '\n';
}

void Add(const Arguments &arguments) {
    const std::string path = ParseKeyName(arguments.operands[0]);
    if (!arguments.valueName) {
        RegKey::Create(path);
        return;
    }
    // The value is checked in full before the key is created.
    RegValue value;
    value.name = *arguments.valueName;
    value.type = ParseTypeName(arguments.type.value_or("REG_SZ"));
    value.data = ParseDataText(value.type, arguments.data.value_or(""));
    const RegKey key = RegKey::Create(path);
    if (!arguments.force && key.FindValue(value.name))
        throw ToolError("Value '" + value.name + "' already exists in key " + FullKeyName(path) +
                        "; use /f to overwrite it");
    key.SetValue(value);
}

void Delete(const Arguments &arguments) {
    const std::string path = ParseKeyName(arguments.operands[0]);
    if (!arguments.force)
        throw ToolError("delete needs /f, as this tool never asks for confirmation");
    if (arguments.valueName) {
        RegKey::Open(path).DeleteValue(*arguments.valueName);
        return;
    }
    if (path.empty())
        throw ToolError("The root key " + FullKeyName(path) + " cannot be deleted");
    RegKey::Open(path); // says so when the key does not exist
    TRegistry registry;
    if (!registry.DeleteKey(path)) {
        const std::string reason = RegGetHiveFailure();
        throw ToolError("Cannot delete key " + FullKeyName(path) + " with all its subkeys" +
                        (reason.empty() ? "" : ": " + reason));
    }
}

// The key and every key below it, each before its subkeys, subkeys in the
// hive's order. Paths wait on a stack rather than open keys, so that a deep
// tree holds neither many handles nor much native stack.
std::vector<KeySection> CollectTree(const std::string &top) {
    std::vector<KeySection> sections;
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const RegKey key = RegKey::Open(path);
        sections.push_back(KeySection{path, key.Values()});
        const std::vector<std::string> names = key.SubKeyNames();
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            pending.push_back(JoinKeyPath(path, *name));
    }
    return sections;
}

[[noreturn]] void FileFailure(std::string_view action, const std::string &file) {
    throw ToolError("Cannot " + std::string(action) + " " + file + ": " + std::strerror(errno));
}

// True when file, by whatever name, is the hive file or one of SQLite's
// journal files beside it.
bool IsPartOfHive(const struct stat &file) {
    const std::string hive = RegGetHiveFile();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        struct stat part {};
        if (::stat((hive + suffix).c_str(), &part) == 0 && part.st_dev == file.st_dev &&
            part.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// Refuses an existing file unless /y was given, and the hive's own files always.
void CheckExportTarget(const std::string &file, bool overwrite) {
    struct stat existing {};
    if (::stat(file.c_str(), &existing) != 0)
        return;
    if (IsPartOfHive(existing))
        throw ToolError("Cannot export onto " + file + ": it is the registry file itself");
    if (!overwrite)
        throw ToolError("File " + file + " exists; use /y to overwrite it");
}

void Export(const Arguments &arguments) {
    const std::string &file = arguments.operands[1];
    CheckExportTarget(file, arguments.overwrite);
    // The whole text is made before the file is touched, so a key that cannot
    // be read leaves any file of that name as it was.
    const std::string text =
        WriteRegedit4(CollectTree(StoredKeyPath(ParseKeyName(arguments.operands[0]))));
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream)
        FileFailure("write", file);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    if (!stream)
        FileFailure("write", file);
}

std::string ReadWholeFile(const std::string &file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw ToolError("Cannot read " + file + ": " + error.message());
    if (size > MaxImportFileBytes)
        throw ToolError("Cannot read " + file + ": it is larger than " +
                        std::to_string(MaxImportFileBytes) + " bytes");
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        FileFailure("read", file);
    std::string text(size, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(stream.gcount()) != size)
        throw ToolError("Cannot read " + file + ": it changed while being read");
    return text;
}

void Import(const Arguments &arguments) {
    const std::string &file = arguments.operands[0];
    // The whole file is read and checked before anything is written, so a
    // malformed file changes nothing; each value is then stored atomically.
    const std::string text = ReadWholeFile(file);
    std::vector<KeySection> sections;
    try {
        sections = ReadRegedit4(text);
    } catch (const ToolError &error) {
        throw ToolError(file + ": " + error.what());
    }
    for (const KeySection &section : sections) {
        const RegKey key = RegKey::Create(section.path);
        for (const RegValue &value : section.values)
            key.SetValue(value);
    }
}

void PrintHelp(std::ostream &out) {
    out << "Reads and changes the registry of the current user (HKCU).\n";
    for (const std::string_view line : UsageLines())
        out << "  " << line << '\n';
    out << "KEY is HKCU\\path or HKEY_CURRENT_USER\\path; /ve names the unnamed value.\n"
           "TYPE is REG_SZ (the default), REG_EXPAND_SZ, REG_BINARY (hex bytes, such as "
           "0102ff)\n"
           "or REG_DWORD (decimal, or 0x and hex). FILE is in the REGEDIT4 format;\n"
           "export writes onto an existing FILE only with /y.\n";
}

// A message that became several lines (a name with a line break in it) is
// folded back into one.
std::string OneLine(std::string message) {
    std::replace_if(
        message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return message;
}

} // namespace

void RunCommand(const Arguments &arguments, std::ostream &out) {
    if (arguments.operation == "help")
        PrintHelp(out);
    else if (arguments.operation == "query")
        Query(arguments, out);
    else if (arguments.operation == "add")
        Add(arguments);
    else if (arguments.operation == "delete")
        Delete(arguments);
    else if (arguments.operation == "export")
        Export(arguments);
    else if (arguments.operation == "import")
        Import(arguments);
}

int RunTool(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
    std::string failure;
    try {
        std::ostringstream output;
        RunCommand(ParseArguments(words), output);
        out << output.str() << std::flush;
        if (out)
            return 0;
        failure = "Cannot write the output";
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "unexpected failure";
    }
    err << ToolName << ": " << OneLine(failure) << std::endl;
    return 1;
}

} // namespace regtool
