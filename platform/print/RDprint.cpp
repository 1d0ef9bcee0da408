// The dot-matrix text printer: pages of character cells, delivered as text, PDF or raw bytes.

#include "platform/print/RDprint.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/TextPdf.h"
#include "platform/ui/UIDriver.h"

// posix_spawnp takes the environment as an argument, so lp runs with that of this process (PATH,
// locale, print settings).
extern char** environ;

namespace {

// Coloca grows a page to the line it is given, so this bound also limits the memory one wrong line
// number can take.
constexpr int kLinhaMaxima = 999;

// The line's cells up to its last one that is not blank.
std::u32string_view Preenchida(const std::u32string& l) {
    // The result is a view into l: it holds only while that string lives and is not resized. Only
    // U' ' counts as blank, so a tab or a no-break space ends the trimming.
    std::size_t n = l.size();
    while (n > 0 && l[n - 1] == U' ') --n;
    return std::u32string_view(l).substr(0, n);
}

// Appends cells as UTF-8; a page is mostly ASCII, written without a string of its own.
void AcrescentaUtf8(std::string& out, std::u32string_view t) {
    // Only the leading ASCII cells take the direct path. For "abc é 1" four cells are copied as
    // bytes, and "é 1" goes through the converter as a whole, its ASCII cells included.
    std::size_t ascii = 0;
    while (ascii < t.size() && t[ascii] < 0x80) ++ascii;
    const std::size_t antes = out.size();
    out.resize(antes + ascii);
    char* o = out.data() + antes;
    for (std::size_t i = 0; i < ascii; ++i) o[i] = static_cast<char>(t[i]);
    if (ascii < t.size()) out += Utf32ToUtf8(t.substr(ascii));
}

// Cells in Windows-1252, character by character as the printer and the PDF take them.
std::string Win1252(std::u32string_view t) {
    // One byte per character is reserved at the start. n counts the bytes really written, so the
    // final resize drops the slots of characters whose conversion gave no byte.
    std::string out(t.size(), '\0');
    std::size_t n = 0;
    for (char32_t c : t) {
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        const std::string b = Utf8ToWin1252(CodePointToUtf8(c));
        out.replace(n, b.size(), b);
        n += b.size();
    }
    out.resize(n);
    return out;
}

// Lines up to the last one with a cell that is not blank.
std::size_t LinhasEscritas(const TPaginaRD& Pg) {
    std::size_t n = Pg.Linhas.size();
    while (n > 0 && Preenchida(Pg.Linhas[n - 1]).empty()) --n;
    return n;
}

int Cpi(TFonteTamanho t) {
    switch (t) {
        case TFonteTamanho::S05cpp: return 5;
        case TFonteTamanho::S10cpp: return 10;
        case TFonteTamanho::S12cpp: return 12;
        case TFonteTamanho::S15cpp: return 15;
        case TFonteTamanho::S17cpp: return 17;
        case TFonteTamanho::S20cpp: return 20;
    }
    // Reached only by a value outside the enumeration. It also keeps SalvaPdf from dividing by
    // zero.
    return 10;
}

}  // namespace

std::vector<std::string> TPaginaRD::Texto() const {
    std::vector<std::string> r;
    const std::size_t n = LinhasEscritas(*this);
    r.reserve(n);
    // Linha counts from 1, the vector from 0. Unwritten lines in the middle come out as "", so
    // r[i] stays line i + 1.
    for (std::size_t i = 0; i < n; ++i) r.push_back(Linha(static_cast<int>(i) + 1));
    return r;
}

std::string TPaginaRD::Linha(int Numero) const {
    if (Numero < 1 || Numero > static_cast<int>(Linhas.size())) return "";
    std::string r;
    AcrescentaUtf8(r, Preenchida(Linhas[Numero - 1]));
    return r;
}

std::string TPaginaRD::MarcasLinha(int Numero) const {
    if (Numero < 1 || Numero > static_cast<int>(Marcas.size())) return "";
    std::string m = Marcas[Numero - 1];
    // The marks are cut to the trimmed text, so the mark of a trailing blank is lost even when
    // that blank was written in bold. Without a matching text line the result is empty.
    m.resize(Numero <= static_cast<int>(Linhas.size()) ? Preenchida(Linhas[Numero - 1]).size() : 0, '.');
    return m;
}

std::string TPaginaRD::Trecho(int Linha, int Coluna, int N) const {
    // Starting from blanks means that cells outside the page need no case of their own. N must not
    // be negative, since it becomes an unsigned length.
    std::u32string r(static_cast<std::size_t>(N), U' ');
    if (Linha >= 1 && Linha <= static_cast<int>(Linhas.size())) {
        const auto& l = Linhas[Linha - 1];
        for (int i = 0; i < N; ++i) {
            // A column left of 1 wraps to a huge index, fails the size test and stays blank:
            // Trecho(1, 0, 3) gives a blank followed by cells 1 and 2.
            std::size_t p = static_cast<std::size_t>(Coluna - 1 + i);
            if (p < l.size()) r[i] = l[p];
        }
    }
    return Utf32ToUtf8(r);
}

TRDprint::TRDprint(TComponent* AOwner) : TComponent(AOwner) {}

void TRDprint::SetSaida(const std::string& Saida) {
    if (!Saida.empty()) {
        // The split is at the first colon, so a path may contain others. Entrega splits the same
        // way without checking again and relies on this validation.
        auto p = Saida.find(':');
        std::string tipo = p == std::string::npos ? "" : Saida.substr(0, p);
        std::string resto = p == std::string::npos ? "" : Saida.substr(p + 1);
        if ((tipo != "txt" && tipo != "pdf" && tipo != "txt+pdf" && tipo != "cups") || resto.empty())
            throw EConvertError("Saída de impressão inválida: " + Saida);
    }
    // Stored only after the check, so a refused setting leaves the previous one in force.
    saida_ = Saida;
}

void TRDprint::Abrir() {
    // One page must exist from the start, because Coloca writes to paginas_.back(). Pages of an
    // earlier report are dropped here, while the two counters go on.
    paginas_.assign(1, TPaginaRD{});
    aberto_ = true;
    abandonado_ = false;
    visualizado_ = false;
}

char TRDprint::Marca(const std::vector<TFonte>& Fontes) {
    bool negrito = false;
    // The last size style in the list wins, and normal does not undo an earlier one. {negrito,
    // comp12} gives 'C' - 'A' + 'a' = 'c', and {comp12, comp17} gives 'D'.
    char outra = 0;
    for (TFonte f : Fontes) {
        switch (f) {
            case TFonte::negrito: negrito = true; break;
            case TFonte::expandido: outra = 'E'; break;
            case TFonte::comp12: outra = 'C'; break;
            case TFonte::comp17: outra = 'D'; break;
            case TFonte::comp20: outra = 'V'; break;
            case TFonte::normal: break;
        }
    }
    if (outra) return negrito ? static_cast<char>(outra - 'A' + 'a') : outra;
    return negrito ? 'N' : '.';
}

void TRDprint::Coloca(int Linha, int Coluna, const std::string& Texto, char Marca) {
    // Texts for a closed or abandoned report are dropped silently. OnErro hears only of positions
    // out of range.
    if (!aberto_ || abandonado_) return;
    // Only the starting column is checked. With 80 columns, five characters at column 78 are
    // placed and reach column 82, which is why SalvaPdf measures the lines again.
    if (Linha < 1 || Linha > kLinhaMaxima || Coluna < 1 || Coluna > TamanhoQteColunas) {
        if (OnErro) OnErro(Linha, Coluna, Texto);
        return;
    }
    auto& pg = paginas_.back();
    // Text and marks grow together, so an index valid in one vector is valid in the other.
    // ComoEscP and SalvaPdf index both without checking.
    if (static_cast<int>(pg.Linhas.size()) < Linha) {
        pg.Linhas.resize(static_cast<std::size_t>(Linha));
        pg.Marcas.resize(static_cast<std::size_t>(Linha));
    }
    auto& l = pg.Linhas[Linha - 1];
    auto& m = pg.Marcas[Linha - 1];
    // A line is written across the form: its width at once, not regrown text by text.
    if (l.capacity() < static_cast<std::size_t>(TamanhoQteColunas)) {
        l.reserve(static_cast<std::size_t>(TamanhoQteColunas));
        m.reserve(static_cast<std::size_t>(TamanhoQteColunas));
    }
    // A text is mostly ASCII: its bytes are its cells, without decoding it first.
    std::size_t ascii = 0;
    while (ascii < Texto.size() && static_cast<unsigned char>(Texto[ascii]) < 0x80) ++ascii;
    std::u32string t;
    if (ascii < Texto.size()) t = Utf8ToUtf32(Texto);
    // n counts cells, not bytes: "é" is two bytes in Texto but takes one column.
    const std::size_t n = ascii < Texto.size() ? t.size() : Texto.size();
    const std::size_t inicio = static_cast<std::size_t>(Coluna - 1);
    // fim is one past the last cell written. "abc" at column 5 gives inicio 4 and fim 7; on an
    // empty line cells 0 to 3 become blanks marked '.'.
    std::size_t fim = inicio + n;
    if (l.size() < fim) l.resize(fim, U' ');
    if (m.size() < fim) m.resize(fim, '.');
    if (ascii < Texto.size()) std::copy(t.begin(), t.end(), l.begin() + static_cast<std::ptrdiff_t>(inicio));
    else
        for (std::size_t i = 0; i < n; ++i) l[inicio + i] = static_cast<unsigned char>(Texto[i]);
    // The marks are overwritten along with the cells, so a plain text placed over a bold one also
    // removes the bold.
    std::fill(m.begin() + static_cast<std::ptrdiff_t>(inicio), m.begin() + static_cast<std::ptrdiff_t>(fim), Marca);
}

void TRDprint::Imp(int Linha, int Coluna, const std::string& Texto) { Coloca(Linha, Coluna, Texto, '.'); }

void TRDprint::ImpF(int Linha, int Coluna, const std::string& Texto, std::initializer_list<TFonte> Fontes) {
    // The explicit vector selects the other overload. Passing Fontes on as it is would choose this
    // one again and recurse without end.
    ImpF(Linha, Coluna, Texto, std::vector<TFonte>(Fontes));
}

void TRDprint::ImpF(int Linha, int Coluna, const std::string& Texto, const std::vector<TFonte>& Fontes) {
    Coloca(Linha, Coluna, Texto, Marca(Fontes));
}

void TRDprint::Novapagina() {
    if (!aberto_ || abandonado_) return;
    // Coloca writes to the last page only, so the earlier pages are final from here on.
    paginas_.emplace_back();
}

bool TRDprint::Setup() {
    // Counted before the test below, so a set-up confirmed without a dialog counts too.
    ++setups_;
    if (!OfereceSetup) return true;
    vs::ui::PrintDialogRequest r;
    // "LPT1" is the default and means that no printer was chosen, so the dialog gets an empty
    // name.
    r.Printer = PortaComunicacao == "LPT1" ? "" : PortaComunicacao;
    r.Copies = Copias;
    if (!vs::ui::Driver().PrintDialog(r)) {
        // This has an effect only between Abrir and Fechar: Abortar ignores a closed report, and
        // Abrir clears the flag.
        Abortar();
        return false;
    }
    // A zero count or an empty name coming back from the dialog keeps the earlier setting.
    if (r.Copies > 0) Copias = r.Copies;
    if (!r.Printer.empty()) PortaComunicacao = r.Printer;
    return true;
}

void TRDprint::Abortar() {
    if (aberto_) abandonado_ = true;
}

void TRDprint::Fechar() {
    if (!aberto_) return;
    // Closed before delivery, so an exception from Entrega leaves the report closed, with its
    // pages still readable and impressoes_ not raised.
    aberto_ = false;
    if (abandonado_) return;
    visualizado_ = OpcoesPreview.Preview;
    Entrega();
    ++impressoes_;
}

std::string TRDprint::ComoTexto(const std::vector<TPaginaRD>& Paginas) {
    std::string r;
    for (std::size_t p = 0; p < Paginas.size(); ++p) {
        // The form feed separates pages and does not end them. Pages holding "A" and "B" give
        // "A\n\fB\n", and an empty page adds nothing of its own.
        if (p) r += "\f";
        const auto& pg = Paginas[p];
        const std::size_t n = LinhasEscritas(pg);
        for (std::size_t i = 0; i < n; ++i) {
            AcrescentaUtf8(r, Preenchida(pg.Linhas[i]));
            r += '\n';
        }
    }
    return r;
}

std::string TRDprint::ComoEscP(const std::vector<TPaginaRD>& Paginas) {
    // ESC @ reset; ESC E / ESC F bold; ESC W 1 / 0 expanded; SI / DC2 condensed; ESC M 12 cpi.
    auto liga = [](char m) -> std::string {
        std::string s;
        // A lower-case mark means bold plus the style of its capital, so 'c' sends ESC E and then
        // ESC M. 'N' has no size code.
        char base = (m >= 'a' && m <= 'z') ? static_cast<char>(m - 'a' + 'A') : m;
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x1b escape.
        if (m == 'N' || (m >= 'a' && m <= 'z')) s += "\x1b" "E";
        if (base == 'E') s += std::string("\x1bW\x01", 3);
        if (base == 'C') s += "\x1bM";
        // 17 and 20 cpi switch on the same condensed mode.
        if (base == 'D' || base == 'V') s += "\x0f";
        return s;
    };
    auto desliga = [](char m) -> std::string {
        std::string s;
        char base = (m >= 'a' && m <= 'z') ? static_cast<char>(m - 'a' + 'A') : m;
        if (m == 'N' || (m >= 'a' && m <= 'z')) s += "\x1b" "F";
        // The explicit length keeps the closing zero byte, which a string built from the bare
        // literal would lose.
        if (base == 'E') s += std::string("\x1bW\x00", 3);
        if (base == 'C') s += "\x1bP";
        if (base == 'D' || base == 'V') s += "\x12";
        return s;
    };
    std::string r = "\x1b@";
    for (std::size_t p = 0; p < Paginas.size(); ++p) {
        if (p) r += "\f";
        const auto& pg = Paginas[p];
        const std::size_t n = LinhasEscritas(pg);
        for (std::size_t i = 0; i < n; ++i) {
            const std::u32string_view l = Preenchida(pg.Linhas[i]);
            const std::string& m = pg.Marcas[i];
            char atual = '.';
            std::string linha;
            for (std::size_t c = 0; c < l.size(); ++c) {
                char mc = m[c];
                if (mc != atual) {
                    // The old style is switched off before the new one goes on, so codes do not
                    // pile up. Cells "aB" marked ".N" give a, ESC E, B, ESC F, CR LF.
                    if (atual != '.') linha += desliga(atual);
                    if (mc != '.') linha += liga(mc);
                    atual = mc;
                }
                linha += Win1252(l.substr(c, 1));
            }
            // Each line ends in the normal style, which is why atual can start as '.' on the next
            // one.
            if (atual != '.') linha += desliga(atual);
            r += linha + "\r\n";
        }
    }
    // Unlike ComoTexto, the bytes end with a form feed, which ejects the last page.
    r += "\f";
    return r;
}

void TRDprint::SalvaPdf(const std::vector<TPaginaRD>& Paginas, const std::string& Arquivo) const {
    // Sizes are in points, 72 to the inch. 10 cpi gives cells 7.2 wide and a font size of 7.2 /
    // 0.6 = 12; 6 lines per inch gives 12 per line.
    const double largura = 72.0 / Cpi(FonteTamanhoPadrao);
    const double altura = 72.0 / (TamanhoQteLPP == TLinhasPorPolegada::Oito ? 8 : 6);
    const double tamanho = largura / 0.6;
    const double margem = 18;
    std::vector<vs::ui::MonospacedPage> paginas;
    paginas.reserve(Paginas.size());
    for (const auto& pg : Paginas) {
        int colunas = TamanhoQteColunas;
        // The page grows to its longest line and last line, so text beyond the set geometry still
        // lies on the sheet. At 10 cpi and 6 lines per inch, 80 columns by 66 lines give 612 by
        // 828 points.
        for (const auto& l : pg.Linhas) colunas = std::max(colunas, static_cast<int>(l.size()));
        int linhas = std::max(TamanhoQteLinhas, static_cast<int>(pg.Linhas.size()));
        vs::ui::MonospacedPage& pagina = paginas.emplace_back();
        pagina.width = 2 * margem + colunas * largura;
        pagina.height = 2 * margem + linhas * altura;
        const double topo = pagina.height - margem;
        for (std::size_t i = 0; i < pg.Linhas.size(); ++i) {
            const auto& l = pg.Linhas[i];
            const auto& m = pg.Marcas[i];
            std::size_t c = 0;
            while (c < l.size()) {
                // One run of characters with the same mark, drawn at its first cell.
                std::size_t f = c;
                while (f < l.size() && m[f] == m[c]) ++f;
                const std::u32string_view celulas = std::u32string_view(l).substr(c, f - c);
                // Only the weight reaches the PDF. Expanded and condensed marks split the runs but
                // keep the cell width, so columns stay aligned.
                const bool bold = m[c] == 'N' || (m[c] >= 'a' && m[c] <= 'z');
                // (a run of blanks draws nothing: it is left out before it is converted)
                if (celulas.find_first_not_of(U' ') != std::u32string_view::npos)
                    pagina.runs.push_back({margem + c * largura, topo - (i + 1) * altura + altura * 0.2, bold, Win1252(celulas)});
                c = f;
            }
        }
    }
    if (!vs::ui::WriteMonospacedPdf(paginas, tamanho, std::string(), Arquivo))
        throw Exception("Não foi possível gravar o PDF " + Arquivo);
}

void TRDprint::Entrega() {
    int copias = std::max(1, Copias);
    vs::ui::PrintJob job;
    job.Title = Titulo;
    job.Printer = PortaComunicacao;
    job.Copies = copias;
    job.Pages = static_cast<int>(paginas_.size());
    if (saida_.empty()) {
        job.Content = ComoTexto(paginas_);
    } else {
        auto p = saida_.find(':');
        // Safe to split without a test for npos, as SetSaida stores nothing but "type:target" or
        // an empty string.
        std::string tipo = saida_.substr(0, p), alvo = saida_.substr(p + 1);
        // The file holds every copy; one copy is the pages themselves.
        std::vector<TPaginaRD> repetidas;
        // Whole sets are repeated, not single pages: two pages in three copies come out as 1, 2,
        // 1, 2, 1, 2.
        if (copias > 1)
            for (int i = 0; i < copias; ++i) repetidas.insert(repetidas.end(), paginas_.begin(), paginas_.end());
        const std::vector<TPaginaRD>& todas = copias > 1 ? repetidas : paginas_;
        if (tipo == "txt" || tipo == "txt+pdf") {
            std::ofstream out(alvo, std::ios::binary | std::ios::trunc);
            out << ComoTexto(todas);
            if (!out) throw Exception("Não foi possível gravar " + alvo);
        }
        if (tipo == "pdf") SalvaPdf(todas, alvo);
        if (tipo == "txt+pdf") {
            std::string pdf = alvo;
            auto ponto = pdf.rfind('.');
            // The extension is cut only when the dot belongs to the file name: "/tmp/nota.txt"
            // gives "/tmp/nota.pdf", while "/tmp/a.b/nota" keeps its folder and gives
            // "/tmp/a.b/nota.pdf".
            if (ponto != std::string::npos && pdf.find('/', ponto) == std::string::npos) pdf.resize(ponto);
            SalvaPdf(todas, pdf + ".pdf");
        }
        if (tipo == "cups") {
            job.Content = ComoTexto(paginas_);  // the driver hears of the text the queue was sent
            // The pages go out once, because the copy count travels beside them and lp does the
            // repeating.
            std::string bytes = ComoEscP(paginas_);
            if (OnEnviaFila) OnEnviaFila(alvo, copias, bytes);
            else EnviaFilaCups(alvo, copias, bytes, Titulo);
        }
        // For file outputs the driver gets the path instead of the text; with "txt+pdf" it is the
        // path of the text file.
        if (tipo != "cups") job.Content = alvo;
    }
    // Reached only when the file or queue step above raised nothing, so the driver does not hear
    // of a delivery that threw.
    vs::ui::Driver().Print(job);
}

void EnviaFilaCups(const std::string& Fila, int Copias, const std::string& Bytes, const std::string& Titulo) {
    if (Fila.empty()) throw Exception("Fila de impressão não informada.");
    for (char c : Fila) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '@';
        if (!ok) throw Exception("Fila de impressão inválida: " + Fila);
    }
    // mkstemp replaces the X's in place, so this must be a writable array. Afterwards it holds the
    // real name, used for lp and for the removal.
    char modelo[] = "/tmp/vs_rdprint_XXXXXX";
    int fd = mkstemp(modelo);
    if (fd < 0) throw Exception("Não foi possível preparar a impressão.");
    std::size_t escrito = 0;
    // write may take only part of the bytes, so the loop goes on from where it stopped. An error
    // ends it, and the short count is noticed after lp has run.
    while (escrito < Bytes.size()) {
        ssize_t n = ::write(fd, Bytes.data() + escrito, Bytes.size() - escrito);
        if (n <= 0) break;
        escrito += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::string copias = std::to_string(std::max(1, Copias));
    // "-o raw" keeps the queue from reformatting the ESC/P bytes, and "--" ends the options so
    // that the last argument is taken as the file.
    std::vector<std::string> args = {"lp", "-d", Fila, "-n", copias, "-o", "raw", "-t", Titulo, "--", modelo};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the process is
    // started. The list must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ);
    int status = 0;
    // lp reads the file by name, so it may be removed only after lp has ended.
    if (rc == 0) waitpid(pid, &status, 0);
    // Removed before the checks below, so their exceptions do not leave the file behind.
    std::remove(modelo);
    if (rc != 0) throw Exception("Não foi possível executar lp.");
    // A process ended by a signal has no exit status, and the message then shows -1.
    if (escrito != Bytes.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Exception("A impressão na fila " + Fila + " falhou (lp saiu com " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ").");
}
