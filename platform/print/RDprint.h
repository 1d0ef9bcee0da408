#pragma once
// TRDprint: the dot-matrix text printer. A report is a run of pages, each a grid of text
// cells (line, column) with a font mark per character; the layouts place texts with Imp and
// ImpF at fixed cells of the pre-printed form. Fechar hands the finished pages to the output
// the printer setting names: a text file, a PDF in a monospaced font, or raw to a CUPS queue.
//
//     TRDprint* rd = Create<TRDprint>(Owner);
//     rd->SetSaida("pdf:/tmp/nota.pdf");       // or "txt:/tmp/nota.txt", "cups:EPSON_LX300"
//     rd->TamanhoQteColunas = 160; rd->TamanhoQteLinhas = 86;
//     rd->Abrir(); rd->Imp(4, 117, "000123"); rd->ImpF(6, 116, "XX", {TFonte::negrito});
//     rd->Fechar();
//
// A text whose column lies outside 1..TamanhoQteColunas or whose line outside 1..999 is not
// placed (OnErro hears of it); a line beyond TamanhoQteLinhas is still placed. Later texts
// overwrite earlier ones cell by cell.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

enum class TFonteTamanho { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp, S15cpp };
enum class TLinhasPorPolegada { Seis, Oito };
// Font styles of ImpF.
enum class TFonte { normal, negrito, expandido, comp12, comp17, comp20 };

// One character of a page and its font mark ('.' normal; see TRDprint::Marca).
struct TCelulaRD {
    char32_t Caractere = U' ';
    char Marca = '.';
};

struct TPaginaRD {
    // Lines 1..n as placed; a line never written is empty.
    std::vector<std::u32string> Linhas;
    std::vector<std::string> Marcas;
    // The page as text: one string per line up to the last written one, right-trimmed.
    std::vector<std::string> Texto() const;
    // The line's text (1-based), right-trimmed; "" when never written.
    std::string Linha(int Numero) const;
    // The font marks of a line, as long as its text.
    std::string MarcasLinha(int Numero) const;
    // The text from a cell on, n characters (blanks where nothing was placed).
    std::string Trecho(int Linha, int Coluna, int N) const;
};

struct TOpcoesPreviewRD {
    bool Preview = false;
};

class TRDprint : public TComponent {
public:
    explicit TRDprint(TComponent* AOwner = nullptr);

    // Page geometry, set before Abrir.
    TFonteTamanho FonteTamanhoPadrao = TFonteTamanho::S10cpp;
    int TamanhoQteColunas = 80;
    int TamanhoQteLinhas = 66;
    TLinhasPorPolegada TamanhoQteLPP = TLinhasPorPolegada::Seis;
    bool UsaGerenciadorImpr = true;
    TOpcoesPreviewRD OpcoesPreview;
    std::string Titulo = "Relatório";
    // The printer port or queue name as the host set it ("LPT1" by default).
    std::string PortaComunicacao = "LPT1";
    int Copias = 1;
    // False when the printer setting decides alone (a host without a person to ask): Setup
    // then confirms without a dialog.
    bool OfereceSetup = true;

    // Where Fechar sends the pages: "txt:PATH", "pdf:PATH", "txt+pdf:PATH.txt" (the text and a
    // PDF beside it, same name with .pdf) or "cups:QUEUE". Empty: the pages stay in memory.
    // EConvertError for any other form.
    void SetSaida(const std::string& Saida);
    const std::string& Saida() const { return saida_; }

    // Starts a new report (a first empty page) with the geometry set before.
    void Abrir();
    void Imp(int Linha, int Coluna, const std::string& Texto);
    void ImpF(int Linha, int Coluna, const std::string& Texto, std::initializer_list<TFonte> Fontes);
    void ImpF(int Linha, int Coluna, const std::string& Texto, const std::vector<TFonte>& Fontes);
    void Novapagina();
    // Offers the printer set-up (copies, printer) through the UI driver. Cancelled: the report
    // is abandoned, so the next Fechar prints nothing. True when confirmed.
    bool Setup();
    // Abandons the open report: nothing of it will be printed.
    void Abortar();
    // Ends the report and hands it to the output (nothing when abandoned or never opened).
    void Fechar();

    bool Aberto() const { return aberto_; }
    bool Abandonado() const { return abandonado_; }
    // The pages of the last report, kept after Fechar until the next Abrir.
    const std::vector<TPaginaRD>& Paginas() const { return paginas_; }
    int PaginaAtual() const { return static_cast<int>(paginas_.size()); }
    // How many reports Fechar delivered, and how many set-ups were offered.
    int Impressoes() const { return impressoes_; }
    int SetupsOferecidos() const { return setups_; }
    // Whether the last Fechar showed the preview first.
    bool Visualizado() const { return visualizado_; }

    // Hears of texts not placed (line, column, text).
    std::function<void(int, int, const std::string&)> OnErro;
    // Replaces the raw sender for "cups:" (tests): queue, copies, bytes.
    std::function<void(const std::string&, int, const std::string&)> OnEnviaFila;

    // The font mark of a set of styles: '.' normal, 'N' bold, 'E' expanded, 'C' 12 cpi,
    // 'D' 17 cpi, 'V' 20 cpi; bold with another style is its lower-case letter ('c' bold 12 cpi).
    static char Marca(const std::vector<TFonte>& Fontes);

    // The pages as plain text: lines separated by "\n", pages by "\f".
    static std::string ComoTexto(const std::vector<TPaginaRD>& Paginas);
    // The pages as the printer's bytes (ESC/P: bold, expanded and condensed switched by code,
    // CR LF line ends, form feed between pages), in Windows-1252.
    static std::string ComoEscP(const std::vector<TPaginaRD>& Paginas);
    // The pages in a monospaced PDF sized to the page geometry.
    void SalvaPdf(const std::vector<TPaginaRD>& Paginas, const std::string& Arquivo) const;

private:
    void Coloca(int Linha, int Coluna, const std::string& Texto, char Marca);
    void Entrega();

    std::string saida_;
    bool aberto_ = false;
    bool abandonado_ = false;
    bool visualizado_ = false;
    int impressoes_ = 0;
    int setups_ = 0;
    std::vector<TPaginaRD> paginas_;
};

// Sends bytes raw to a CUPS queue with lp (arguments passed as they are, no shell). Raises
// Exception with lp's exit status when it fails; a queue name with characters outside
// letters, digits, "_", "-", "." and "@" is refused.
void EnviaFilaCups(const std::string& Fila, int Copias, const std::string& Bytes, const std::string& Titulo);
