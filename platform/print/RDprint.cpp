// The dot-matrix text printer: pages of character cells, delivered as text, PDF or raw bytes.

#include "platform/print/RDprint.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/TextPdf.h"
#include "platform/ui/UIDriver.h"

extern char** environ;

namespace {

constexpr int kLinhaMaxima = 999;

std::string RTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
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
    return 10;
}

}  // namespace

std::vector<std::string> TPaginaRD::Texto() const {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < Linhas.size(); ++i) r.push_back(Linha(static_cast<int>(i) + 1));
    while (!r.empty() && r.back().empty()) r.pop_back();
    return r;
}

std::string TPaginaRD::Linha(int Numero) const {
    if (Numero < 1 || Numero > static_cast<int>(Linhas.size())) return "";
    return RTrim(Utf32ToUtf8(Linhas[Numero - 1]));
}

std::string TPaginaRD::MarcasLinha(int Numero) const {
    if (Numero < 1 || Numero > static_cast<int>(Marcas.size())) return "";
    std::string m = Marcas[Numero - 1];
    m.resize(Utf8ToUtf32(Linha(Numero)).size(), '.');
    return m;
}

std::string TPaginaRD::Trecho(int Linha, int Coluna, int N) const {
    std::u32string r(static_cast<std::size_t>(N), U' ');
    if (Linha >= 1 && Linha <= static_cast<int>(Linhas.size())) {
        const auto& l = Linhas[Linha - 1];
        for (int i = 0; i < N; ++i) {
            std::size_t p = static_cast<std::size_t>(Coluna - 1 + i);
            if (p < l.size()) r[i] = l[p];
        }
    }
    return Utf32ToUtf8(r);
}

TRDprint::TRDprint(TComponent* AOwner) : TComponent(AOwner) {}

void TRDprint::SetSaida(const std::string& Saida) {
    if (!Saida.empty()) {
        auto p = Saida.find(':');
        std::string tipo = p == std::string::npos ? "" : Saida.substr(0, p);
        std::string resto = p == std::string::npos ? "" : Saida.substr(p + 1);
        if ((tipo != "txt" && tipo != "pdf" && tipo != "txt+pdf" && tipo != "cups") || resto.empty())
            throw EConvertError("Saída de impressão inválida: " + Saida);
    }
    saida_ = Saida;
}

void TRDprint::Abrir() {
    paginas_.assign(1, TPaginaRD{});
    aberto_ = true;
    abandonado_ = false;
    visualizado_ = false;
}

char TRDprint::Marca(const std::vector<TFonte>& Fontes) {
    bool negrito = false;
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
    if (!aberto_ || abandonado_) return;
    if (Linha < 1 || Linha > kLinhaMaxima || Coluna < 1 || Coluna > TamanhoQteColunas) {
        if (OnErro) OnErro(Linha, Coluna, Texto);
        return;
    }
    auto& pg = paginas_.back();
    if (static_cast<int>(pg.Linhas.size()) < Linha) {
        pg.Linhas.resize(static_cast<std::size_t>(Linha));
        pg.Marcas.resize(static_cast<std::size_t>(Linha));
    }
    auto& l = pg.Linhas[Linha - 1];
    auto& m = pg.Marcas[Linha - 1];
    std::u32string t = Utf8ToUtf32(Texto);
    std::size_t fim = static_cast<std::size_t>(Coluna - 1) + t.size();
    if (l.size() < fim) l.resize(fim, U' ');
    if (m.size() < fim) m.resize(fim, '.');
    for (std::size_t i = 0; i < t.size(); ++i) {
        l[Coluna - 1 + i] = t[i];
        m[Coluna - 1 + i] = Marca;
    }
}

void TRDprint::Imp(int Linha, int Coluna, const std::string& Texto) { Coloca(Linha, Coluna, Texto, '.'); }

void TRDprint::ImpF(int Linha, int Coluna, const std::string& Texto, std::initializer_list<TFonte> Fontes) {
    ImpF(Linha, Coluna, Texto, std::vector<TFonte>(Fontes));
}

void TRDprint::ImpF(int Linha, int Coluna, const std::string& Texto, const std::vector<TFonte>& Fontes) {
    Coloca(Linha, Coluna, Texto, Marca(Fontes));
}

void TRDprint::Novapagina() {
    if (!aberto_ || abandonado_) return;
    paginas_.emplace_back();
}

bool TRDprint::Setup() {
    ++setups_;
    if (!OfereceSetup) return true;
    vs::ui::PrintDialogRequest r;
    r.Printer = PortaComunicacao == "LPT1" ? "" : PortaComunicacao;
    r.Copies = Copias;
    if (!vs::ui::Driver().PrintDialog(r)) {
        Abortar();
        return false;
    }
    if (r.Copies > 0) Copias = r.Copies;
    if (!r.Printer.empty()) PortaComunicacao = r.Printer;
    return true;
}

void TRDprint::Abortar() {
    if (aberto_) abandonado_ = true;
}

void TRDprint::Fechar() {
    if (!aberto_) return;
    aberto_ = false;
    if (abandonado_) return;
    visualizado_ = OpcoesPreview.Preview;
    Entrega();
    ++impressoes_;
}

std::string TRDprint::ComoTexto(const std::vector<TPaginaRD>& Paginas) {
    std::string r;
    for (std::size_t p = 0; p < Paginas.size(); ++p) {
        if (p) r += "\f";
        for (const auto& l : Paginas[p].Texto()) r += l + "\n";
    }
    return r;
}

std::string TRDprint::ComoEscP(const std::vector<TPaginaRD>& Paginas) {
    // ESC @ reset; ESC E / ESC F bold; ESC W 1 / 0 expanded; SI / DC2 condensed; ESC M 12 cpi.
    auto liga = [](char m) -> std::string {
        std::string s;
        char base = (m >= 'a' && m <= 'z') ? static_cast<char>(m - 'a' + 'A') : m;
        if (m == 'N' || (m >= 'a' && m <= 'z')) s += "\x1b" "E";
        if (base == 'E') s += std::string("\x1bW\x01", 3);
        if (base == 'C') s += "\x1bM";
        if (base == 'D' || base == 'V') s += "\x0f";
        return s;
    };
    auto desliga = [](char m) -> std::string {
        std::string s;
        char base = (m >= 'a' && m <= 'z') ? static_cast<char>(m - 'a' + 'A') : m;
        if (m == 'N' || (m >= 'a' && m <= 'z')) s += "\x1b" "F";
        if (base == 'E') s += std::string("\x1bW\x00", 3);
        if (base == 'C') s += "\x1bP";
        if (base == 'D' || base == 'V') s += "\x12";
        return s;
    };
    std::string r = "\x1b@";
    for (std::size_t p = 0; p < Paginas.size(); ++p) {
        if (p) r += "\f";
        const auto& pg = Paginas[p];
        int n = static_cast<int>(pg.Texto().size());
        for (int i = 1; i <= n; ++i) {
            std::u32string l = Utf8ToUtf32(pg.Linha(i));
            std::string m = pg.MarcasLinha(i);
            char atual = '.';
            std::string linha;
            for (std::size_t c = 0; c < l.size(); ++c) {
                char mc = m[c];
                if (mc != atual) {
                    if (atual != '.') linha += desliga(atual);
                    if (mc != '.') linha += liga(mc);
                    atual = mc;
                }
                linha += Utf8ToWin1252(Utf32ToUtf8(std::u32string(1, l[c])));
            }
            if (atual != '.') linha += desliga(atual);
            r += linha + "\r\n";
        }
    }
    r += "\f";
    return r;
}

void TRDprint::SalvaPdf(const std::vector<TPaginaRD>& Paginas, const std::string& Arquivo) const {
    const double largura = 72.0 / Cpi(FonteTamanhoPadrao);
    const double altura = 72.0 / (TamanhoQteLPP == TLinhasPorPolegada::Oito ? 8 : 6);
    const double tamanho = largura / 0.6;
    const double margem = 18;
    std::vector<vs::ui::MonospacedPage> paginas;
    paginas.reserve(Paginas.size());
    for (const auto& pg : Paginas) {
        int colunas = TamanhoQteColunas;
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
                std::string texto = Utf8ToWin1252(Utf32ToUtf8(l.substr(c, f - c)));
                const bool bold = m[c] == 'N' || (m[c] >= 'a' && m[c] <= 'z');
                if (texto.find_first_not_of(' ') != std::string::npos)
                    pagina.runs.push_back({margem + c * largura, topo - (i + 1) * altura + altura * 0.2, bold, std::move(texto)});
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
        std::string tipo = saida_.substr(0, p), alvo = saida_.substr(p + 1);
        // The file holds every copy; one copy is the pages themselves.
        std::vector<TPaginaRD> repetidas;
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
            if (ponto != std::string::npos && pdf.find('/', ponto) == std::string::npos) pdf.resize(ponto);
            SalvaPdf(todas, pdf + ".pdf");
        }
        if (tipo == "cups") {
            job.Content = ComoTexto(paginas_);  // the driver hears of the text the queue was sent
            std::string bytes = ComoEscP(paginas_);
            if (OnEnviaFila) OnEnviaFila(alvo, copias, bytes);
            else EnviaFilaCups(alvo, copias, bytes, Titulo);
        }
        if (tipo != "cups") job.Content = alvo;
    }
    vs::ui::Driver().Print(job);
}

void EnviaFilaCups(const std::string& Fila, int Copias, const std::string& Bytes, const std::string& Titulo) {
    if (Fila.empty()) throw Exception("Fila de impressão não informada.");
    for (char c : Fila) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '@';
        if (!ok) throw Exception("Fila de impressão inválida: " + Fila);
    }
    char modelo[] = "/tmp/vs_rdprint_XXXXXX";
    int fd = mkstemp(modelo);
    if (fd < 0) throw Exception("Não foi possível preparar a impressão.");
    std::size_t escrito = 0;
    while (escrito < Bytes.size()) {
        ssize_t n = ::write(fd, Bytes.data() + escrito, Bytes.size() - escrito);
        if (n <= 0) break;
        escrito += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::string copias = std::to_string(std::max(1, Copias));
    std::vector<std::string> args = {"lp", "-d", Fila, "-n", copias, "-o", "raw", "-t", Titulo, "--", modelo};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    std::remove(modelo);
    if (rc != 0) throw Exception("Não foi possível executar lp.");
    if (escrito != Bytes.size() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Exception("A impressão na fila " + Fila + " falhou (lp saiu com " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ").");
}
