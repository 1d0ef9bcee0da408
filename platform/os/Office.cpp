/*
 * Fills placeholders in zipped office documents and hands finished documents to LibreOffice.
 * PreencheModeloOffice reads all parts into memory, passes the text-bearing ones through
 * SubstituiMarcadores and writes a temporary zip that is renamed onto the target.
 * SubstituiMarcadores works on the pieces cut by Divide, so a match can run across tags while
 * everything else is copied in its raw form. Conversion and printing look up the program on PATH
 * at each call and run it through the replaceable ExecutaOffice pointer.
 */
#include "platform/os/Office.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/os/Files.h"
#include "platform/os/Zip.h"

extern char** environ;

namespace vs::os {

namespace {

// One piece of the XML: a whole tag (or comment, CDATA, declaration) or one character of text,
// with its raw form ("&lt;" for '<').
struct Peca {
    bool tag;
    std::string bruto;
    char c;  // the text character (0 for a tag or a character outside ASCII written as a reference)
};

// Joining the raw forms of the pieces in order gives back the input exactly, which lets
// SubstituiMarcadores copy whatever it does not replace. An unterminated comment, CDATA section or
// tag runs to the end of the text. Raw bytes outside ASCII become one piece each.
std::vector<Peca> Divide(const std::string& x) {
    std::vector<Peca> r;
    r.reserve(x.size());
    std::size_t i = 0;
    while (i < x.size()) {
        if (x[i] == '<') {
            std::size_t fim;
            if (x.compare(i, 4, "<!--") == 0) fim = x.find("-->", i + 4), fim = fim == std::string::npos ? x.size() : fim + 3;
            else if (x.compare(i, 9, "<![CDATA[") == 0)
                fim = x.find("]]>", i + 9), fim = fim == std::string::npos ? x.size() : fim + 3;
            else {
                // Holds the open quote, if there is one, because a '>' inside a quoted attribute
                // value such as b="x>y" does not end the tag.
                char aspas = 0;
                fim = i + 1;
                while (fim < x.size() && (aspas || x[fim] != '>')) {
                    if (aspas && x[fim] == aspas) aspas = 0;
                    else if (!aspas && (x[fim] == '"' || x[fim] == '\'')) aspas = x[fim];
                    ++fim;
                }
                fim = std::min(fim + 1, x.size());
            }
            r.push_back({true, x.substr(i, fim - i), 0});
            i = fim;
        } else if (x[i] == '&') {
            std::size_t fim = x.find(';', i);
            // With no ';' close enough, the '&' is taken as a plain character and the scan goes on
            // right after it.
            if (fim == std::string::npos || fim - i > 10) {
                r.push_back({false, "&", '&'});
                ++i;
                continue;
            }
            std::string ent = x.substr(i + 1, fim - i - 1);
            char c = 0;
            if (ent == "lt") c = '<';
            else if (ent == "gt") c = '>';
            else if (ent == "amp") c = '&';
            else if (ent == "quot") c = '"';
            else if (ent == "apos") c = '\'';
            else if (ent.size() > 1 && ent[0] == '#') {
                // Both "&#60;" and "&#x3C;" give 60 and so count as '<', just like "&lt;"; codes
                // from 128 up leave c at 0 and survive through their raw form.
                long v = ent[1] == 'x' || ent[1] == 'X' ? std::strtol(ent.c_str() + 2, nullptr, 16)
                                                        : std::strtol(ent.c_str() + 1, nullptr, 10);
                if (v > 0 && v < 128) c = static_cast<char>(v);
            }
            r.push_back({false, x.substr(i, fim + 1 - i), c});
            i = fim + 1;
        } else {
            r.push_back({false, std::string(1, x[i]), x[i]});
            ++i;
        }
    }
    return r;
}

std::string Escapa(const std::string& v) {
    std::string r;
    r.reserve(v.size());
    for (char c : v) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

char Maiuscula(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool Termina(const std::string& s, const std::string& fim) {
    return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

bool Spawn(const std::string& programa, const std::vector<std::string>& args) {
    // argv only borrows the character buffers of programa and args, and ends with the null pointer
    // posix_spawn requires. Each argument arrives as one piece, so blanks or quotes in a file name
    // need no escaping.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", 0, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (rc != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, which is then simply taken up again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* kFaltaOffice =
    "O LibreOffice não está instalado (programa \"soffice\" não encontrado): instale-o para visualizar ou "
    "imprimir documentos do Office.";

}  // namespace

bool (*ExecutaOffice)(const std::string& Programa, const std::vector<std::string>& Argumentos) = Spawn;

bool ParteTextoOffice(const std::string& e) {
    if (e == "content.xml" || e == "styles.xml") return true;  // OpenDocument
    // Searching from 5, just after "word/", rejects entries in subfolders such as
    // "word/theme/theme1.xml".
    if (e.rfind("word/", 0) == 0 && Termina(e, ".xml") && e.find('/', 5) == std::string::npos)
        return e == "word/document.xml" || e.rfind("word/header", 0) == 0 || e.rfind("word/footer", 0) == 0 ||
               e == "word/footnotes.xml" || e == "word/endnotes.xml";
    return false;
}

std::string SubstituiMarcadores(const std::string& Xml, const ValoresModelo& Valores) {
    std::vector<std::pair<std::string, std::string>> marcas;  // "<<NOME>>" upper case, value escaped
    std::size_t maior = 0;
    for (const auto& [nome, valor] : Valores) {
        std::string m = "<<" + nome + ">>";
        std::transform(m.begin(), m.end(), m.begin(), Maiuscula);
        maior = std::max(maior, m.size());
        marcas.emplace_back(std::move(m), Escapa(valor));
    }
    std::vector<Peca> p = Divide(Xml);
    std::string r;
    r.reserve(Xml.size());
    std::vector<std::size_t> texto;  // indices of the text pieces read ahead
    for (std::size_t i = 0; i < p.size();) {
        // Divide yields '<' as text only from a reference, since a raw '<' opens a tag; a
        // placeholder therefore begins at "&lt;" or a numeric form of it.
        if (p[i].tag || p[i].c != '<' || marcas.empty()) {
            r += p[i++].bruto;
            continue;
        }
        texto.clear();
        std::string lido;
        for (std::size_t j = i; j < p.size() && lido.size() < maior; ++j)
            if (!p[j].tag) {
                texto.push_back(j);
                // lido and texto grow together, so character n of lido comes from piece texto[n].
                // A reference outside ASCII adds a NUL to keep them in step.
                lido += p[j].c ? Maiuscula(p[j].c) : '\0';
            }
        // The longest matching marker wins; of two equal ones the first in Valores does, as the
        // size comparison is strict.
        const std::pair<std::string, std::string>* achado = nullptr;
        for (const auto& m : marcas)
            if (lido.compare(0, m.first.size(), m.first) == 0 && (!achado || m.first.size() > achado->first.size()))
                achado = &m;
        if (!achado) {
            // Only one piece is passed over, so in the text "<<<NOME>>" the second '<' still
            // starts a match.
            r += p[i++].bruto;
            continue;
        }
        // For "<<NOME>>", 8 characters, this is texto[7], the piece of the last '>'. If tags split
        // the name after "NO", they lie between i and ultimo and are written after the value, so
        // no opening or closing tag is lost.
        std::size_t ultimo = texto[achado->first.size() - 1];
        r += achado->second;
        for (std::size_t j = i; j <= ultimo; ++j)
            if (p[j].tag) r += p[j].bruto;
        // Scanning resumes after the placeholder, so a value that itself contains "<<X>>" is not
        // expanded.
        i = ultimo + 1;
    }
    return r;
}

void PreencheModeloOffice(const std::string& Modelo, const std::string& Destino, const ValoresModelo& Valores) {
    std::vector<std::pair<std::string, std::string>> partes;
    {
        ZipReader z(Modelo);
        bool odf = z.Has("mimetype") && z.Has("content.xml");
        bool ooxml = z.Has("[Content_Types].xml");
        if (!odf && !ooxml) throw EOfficeError("O modelo " + Modelo + " não é um documento do Office ou OpenDocument.");
        for (const auto& e : z.Entries()) partes.emplace_back(e, z.Read(e));
    }
    // The OpenDocument's "mimetype" goes first and uncompressed.
    std::stable_partition(partes.begin(), partes.end(), [](const auto& p) { return p.first == "mimetype"; });
    // The temporary file sits beside Destino so that the rename stays within one folder and
    // replaces the target in one step.
    std::string temp = Destino + ".tmp";
    {
        ZipWriter w(temp);
        for (auto& [nome, bytes] : partes)
            w.Add(nome, ParteTextoOffice(nome) ? SubstituiMarcadores(bytes, Valores) : bytes, nome != "mimetype");
        w.Close();
    }
    std::error_code ec;
    std::filesystem::rename(temp, Destino, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw EOfficeError("Não foi possível gravar " + Destino);
    }
}

std::string ProgramaOffice() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    std::size_t ini = 0;
    // For "/usr/bin:/bin" ini goes 0, 9, 14, and the loop ends because 14 exceeds the length 13.
    // Empty entries are skipped, and an earlier directory wins whichever of the two names it
    // holds.
    while (ini <= p.size()) {
        std::size_t fim = p.find(':', ini);
        if (fim == std::string::npos) fim = p.size();
        std::string dir = p.substr(ini, fim - ini);
        if (!dir.empty())
            for (const char* nome : {"soffice", "libreoffice"}) {
                std::string f = dir + "/" + nome;
                if (::access(f.c_str(), X_OK) == 0) return f;
            }
        ini = fim + 1;
    }
    return "";
}

std::vector<std::string> ConverteOfficePdf(const std::vector<std::string>& Documentos, const std::string& Pasta) {
    std::string programa = ProgramaOffice();
    if (programa.empty()) throw EOfficeError(kFaltaOffice);
    std::vector<std::string> args = {"--headless", "--norestore", "--nologo", "--convert-to", "pdf", "--outdir", Pasta};
    args.insert(args.end(), Documentos.begin(), Documentos.end());
    if (!ExecutaOffice(programa, args)) throw EOfficeError("O LibreOffice não conseguiu converter o documento em PDF.");
    std::vector<std::string> pdfs;
    // The names are worked out from the inputs: "/a/carta.odt" gives "carta.pdf" in Pasta.
    // Documents of one call need distinct base names, or two results share a path.
    for (const auto& d : Documentos)
        pdfs.push_back(IncludeTrailingPathDelimiter(Pasta) + ChangeFileExt(ExtractFileName(d), ".pdf"));
    return pdfs;
}

void ImprimeOffice(const std::string& Documento, const std::string& Impressora, int Copias) {
    std::string programa = ProgramaOffice();
    if (programa.empty()) throw EOfficeError(kFaltaOffice);
    std::vector<std::string> args = {"--headless", "--norestore", "--nologo"};
    if (Impressora.empty()) args.push_back("-p");
    else args.insert(args.end(), {"--pt", Impressora});
    args.push_back(Documento);
    // Each copy is a run of its own, and a count of 0 or less prints once. A failure stops the
    // loop after the earlier runs have already ended with success.
    for (int i = 0; i < std::max(1, Copias); ++i)
        if (!ExecutaOffice(programa, args)) throw EOfficeError("O LibreOffice não conseguiu imprimir " + Documento);
}

}  // namespace vs::os
