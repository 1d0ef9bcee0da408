#pragma once
// INI files, as Delphi's TIniFile and TMemIniFile.
//
// Sections and keys are found without regard to case (ASCII), keys and values are trimmed,
// comment lines (';' or '#') and blank lines survive a rewrite. A file is read as UTF-8, or as
// Windows-1252 when it is not valid UTF-8 (files made on Windows), and written as UTF-8.
// TIniFile reads the file at every call and writes it at every change, as the Windows profile
// routines do; TMemIniFile reads it once and writes it on UpdateFile. A missing file reads as
// empty; a file that cannot be written raises EIniFileException.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"

VS_RTL_EXCEPTION(EIniFileException, Exception);

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(std::string FileName);
    ~TCustomIniFile() override;

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    // Default when the key is missing or its text is not an integer.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    // An integer value other than 0 is true; written as "1" or "0".
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    // Under the process's format settings.
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

    bool SectionExists(const std::string& Section);
    bool ValueExists(const std::string& Section, const std::string& Ident);
    void ReadSection(const std::string& Section, TStringList& Strings);        // the keys
    void ReadSections(TStringList& Strings);                                    // in file order
    void ReadSectionValues(const std::string& Section, TStringList& Strings);  // "key=value"
    // Each key of the section with its value, in file order, without making "key=value" texts.
    void ForEachValue(const std::string& Section, const std::function<void(const std::string&, const std::string&)>& f);
    void EraseSection(const std::string& Section);
    // Adds an empty section when the file has none of that name (the registry's empty keys).
    void CreateSection(const std::string& Section);
    void DeleteKey(const std::string& Section, const std::string& Ident);

    // Writes the content to the file (TIniFile: already done at every change).
    virtual void UpdateFile();

protected:
    struct Content;
    // Before a read or a change: TIniFile reloads the file.
    virtual void BeforeAccess() {}
    // After a change: TIniFile writes the file.
    virtual void Changed() {}
    void Load();
    void Save();

private:
    std::string fileName_;
    // Shared with every reader of the same bytes of the file (see Load); a change works on a
    // copy of its own.
    std::shared_ptr<Content> content_;
    Content& Writable();
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const std::string& FileName) : TCustomIniFile(FileName) {}
    void UpdateFile() override {}

protected:
    void BeforeAccess() override { Load(); }
    void Changed() override { Save(); }
};

class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const std::string& FileName);
};
