// INI files (read at every call, written at every change, comments kept, Windows-1252 files
// read) and the registry kept in INI files.

#include "platform/os/IniFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/Registry.h"
#include "tests/platform/os/TempFolder.h"

namespace {

using vs::test::TempFolder;

TEST(IniFile, ReadsWhatWindowsWroteAndKeepsItsComments) {
    TempFolder t;
    std::string f = t / "nfeConfig.ini";
    // As saved on Windows: ANSI, CRLF, comments, spaces around the equals sign.
    vs::os::WriteAllText(f, "; configura\xe7\xe3o\r\n[NFe]\r\n  IntervaloConsulta = 7000 \r\nNome=S\xe3o Paulo\r\n\r\n[Outra]\r\nX=1\r\n");
    TIniFile ini(f);
    EXPECT_EQ(ini.ReadInteger("nfe", "intervaloconsulta", 5000), 7000);
    EXPECT_EQ(ini.ReadString("NFe", "Nome", ""), "São Paulo");
    EXPECT_EQ(ini.ReadInteger("NFe", "NumeroTentativas", 2), 2);
    EXPECT_EQ(ini.ReadInteger("NFe", "Nome", 3), 3);  // not a number
    EXPECT_FALSE(ini.ValueExists("NFe", "NumeroTentativas"));

    ini.WriteInteger("NFe", "NumeroTentativas", 2);  // written back at once
    EXPECT_EQ(vs::os::ReadAllText(f),
              "; configuração\n[NFe]\nIntervaloConsulta=7000\nNome=São Paulo\nNumeroTentativas=2\n\n[Outra]\nX=1\n");
    ini.WriteBool("Nova", "Ativa", true);
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.CommaText(), "NFe,Outra,Nova");
    TStringList values;
    ini.ReadSectionValues("nfe", values);
    EXPECT_EQ(values.CommaText(), "IntervaloConsulta=7000,\"Nome=São Paulo\",NumeroTentativas=2");
    std::vector<std::pair<std::string, std::string>> pares;
    ini.ForEachValue("nfe", [&](const std::string& k, const std::string& v) { pares.emplace_back(k, v); });
    EXPECT_EQ(pares, (std::vector<std::pair<std::string, std::string>>{
                         {"IntervaloConsulta", "7000"}, {"Nome", "São Paulo"}, {"NumeroTentativas", "2"}}));

    // Another writer's change is seen by the next read.
    TIniFile other(f);
    other.WriteString("Outra", "X", "2");
    EXPECT_EQ(ini.ReadString("Outra", "X", ""), "2");
    ini.DeleteKey("Outra", "X");
    ini.EraseSection("Nova");
    EXPECT_FALSE(ini.ValueExists("Outra", "X"));
    EXPECT_FALSE(ini.SectionExists("Nova"));
    EXPECT_TRUE(ini.ReadBool("Nova", "Ativa", true));
}

TEST(IniFile, MemIniWritesOnlyOnUpdateAndUnwritableFilesRaise) {
    TempFolder t;
    TMemIniFile mem(t / "eDOC.ini");
    EXPECT_EQ(mem.ReadString("NFe", "Printer", "padrão"), "padrão");  // no file: empty
    mem.WriteString("NFe", "Printer", "Laser 1");
    EXPECT_FALSE(FileExists(t / "eDOC.ini"));
    mem.UpdateFile();
    EXPECT_EQ(TIniFile(t / "eDOC.ini").ReadString("NFe", "Printer", ""), "Laser 1");

    TIniFile bad(t / "sem/pasta.ini");
    EXPECT_THROW(bad.WriteString("A", "B", "C"), EIniFileException);
}

// Files read again as they were share one reading: each reader still sees the file as it is when
// it reads, and its own changes alone.
TEST(IniFile, ReadersOfTheSameFileSeeItsBytesAndOnlyTheirOwnChanges) {
    TempFolder t;
    std::string f = t / "nfeConfig.ini";
    vs::os::WriteAllText(f, "[Geral]\nAmbiente=2\nUF=SP\n");
    TMemIniFile primeiro(f);
    TMemIniFile segundo(f);
    primeiro.WriteString("Geral", "UF", "RS");
    primeiro.DeleteKey("Geral", "Ambiente");
    primeiro.CreateSection("Nova");
    segundo.EraseSection("Geral");
    EXPECT_EQ(primeiro.ReadString("Geral", "UF", ""), "RS");
    EXPECT_FALSE(primeiro.ValueExists("Geral", "Ambiente"));
    EXPECT_TRUE(primeiro.SectionExists("Nova"));
    EXPECT_FALSE(segundo.SectionExists("Geral"));
    EXPECT_FALSE(segundo.SectionExists("Nova"));
    TMemIniFile terceiro(f);  // the file itself as written, not as the others changed it
    EXPECT_EQ(terceiro.ReadString("Geral", "UF", ""), "SP");
    EXPECT_EQ(terceiro.ReadString("Geral", "Ambiente", ""), "2");
    EXPECT_FALSE(terceiro.SectionExists("Nova"));

    // Rewritten with as many bytes at once (the same size, the same second): the next reader
    // takes the new text.
    vs::os::WriteAllText(f, "[Geral]\nAmbiente=1\nUF=PR\n");
    EXPECT_EQ(TMemIniFile(f).ReadString("Geral", "UF", ""), "PR");
    EXPECT_EQ(TMemIniFile(f).ReadString("Geral", "Ambiente", ""), "1");
    EXPECT_EQ(terceiro.ReadString("Geral", "UF", ""), "SP");  // (read before)

    // A file written through one TIniFile is read anew by the others at their next call.
    TIniFile escritor(f);
    TIniFile leitor(f);
    EXPECT_EQ(leitor.ReadString("Geral", "UF", ""), "PR");
    escritor.WriteString("Geral", "UF", "MG");
    EXPECT_EQ(leitor.ReadString("Geral", "UF", ""), "MG");
    EXPECT_EQ(TMemIniFile(f).ReadString("Geral", "UF", ""), "MG");
    std::remove(f.c_str());
    EXPECT_EQ(TMemIniFile(f).ReadString("Geral", "UF", "nenhuma"), "nenhuma");
}

TEST(Registry, KeysAndValuesLiveInTheUserConfigurationFolder) {
    TempFolder t;
    setenv("XDG_CONFIG_HOME", (t / "config").c_str(), 1);
    setenv("VELMORRA_HOME", (t / "home").c_str(), 1);
    ForceDirectories(t / "home");
    {
        TRegistry reg;
        EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
        EXPECT_FALSE(reg.OpenKey("\\Software\\Velmorra\\NFe", false));
        ASSERT_TRUE(reg.OpenKey("\\Software\\Velmorra\\NFe", true));
        reg.WriteString("Impressora", "Laser 1");
        reg.WriteInteger("Copias", 2);
        reg.WriteBool("Visualizar", true);
        ASSERT_TRUE(reg.OpenKey("Lotes", true));  // below the open key
        EXPECT_EQ(reg.CurrentPath(), "Software\\Velmorra\\NFe\\Lotes");
    }
    EXPECT_TRUE(FileExists(t / "config/velmorra/registro.ini"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\velmorra\\nfe"));
    EXPECT_EQ(reg.ReadString("Impressora"), "Laser 1");
    EXPECT_EQ(reg.ReadInteger("Copias"), 2);
    EXPECT_TRUE(reg.ReadBool("Visualizar"));
    EXPECT_EQ(reg.ReadString("Nada"), "");
    EXPECT_THROW(reg.ReadInteger("Nada"), ERegistryException);
    EXPECT_THROW(reg.WriteString("X", "y"), ERegistryException);  // read-only
    TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.CommaText(), "Impressora,Copias,Visualizar");
    reg.GetKeyNames(names);
    EXPECT_EQ(names.CommaText(), "Lotes");
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("\\Software\\Velmorra"));
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Velmorra"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Velmorra\\NFe\\Lotes"));

    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Velmorra", true));
    reg.WriteString("Versao", "1");
    EXPECT_TRUE(FileExists(t / "home/registro_maquina.ini"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("VELMORRA_HOME");
}

}  // namespace
