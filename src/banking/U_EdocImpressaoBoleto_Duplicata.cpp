// The standard duplicata of the issuing form: one invoice-and-duplicata form per receivable
// title of the invoices of list 8, previewed by the e-document managers.
#include <cmath>
#include <string>
#include <vector>

#include "src/banking/BancoTelas.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_eDocDocumentos.h"

namespace {

constexpr double kMm = kReportUnitsPerMm;
// Rounds to the nearest unit where a plain cast would drop the fraction, so a box edge and a text
// placed from separate millimetre values stay aligned.
int U(double mm) { return static_cast<int>(std::lround(mm * kMm)); }

// A column missing from the query and a null value both give an empty string, so another SQL
// handed to ImprimeDuplicatas may leave out the long texts and the form still prints.
std::string TextoCampo(TDataSet* d, const char* c) {
    TField* f = d->FindField(c);
    return !f || f->IsNull() ? "" : f->AsString();
}

// The words of the text over the labels, as many as fit each one's width; what does not fit
// the last label is cut there.
void QuebraLinhas(const std::vector<TReportLabel*>& Linhas, const std::string& Texto) {
    // Splits on the space character alone. The j > i test drops the empty pieces between repeated
    // spaces, so "A  B" gives just "A" and "B".
    std::vector<std::string> palavras;
    for (std::size_t i = 0; i < Texto.size();) {
        std::size_t j = Texto.find(' ', i);
        if (j == std::string::npos) j = Texto.size();
        if (j > i) palavras.push_back(Texto.substr(i, j - i));
        i = j + 1;
    }
    // p runs on across the labels: each one goes on from the word where the one before it stopped.
    std::size_t p = 0;
    for (std::size_t n = 0; n < Linhas.size(); ++n) {
        TReportLabel* l = Linhas[n];
        std::string linha;
        const bool ultima = n + 1 == Linhas.size();
        while (p < palavras.size()) {
            std::string tentativa = linha.empty() ? palavras[p] : linha + " " + palavras[p];
            const double w = vs::print::TextWidth(tentativa, l->Font()->Name(), l->Font()->Size(), l->Font()->Style());
            // Two cases skip the width test. The first word of a line is taken even when it is too
            // wide, or the label would stay empty; the last label takes all the words left. With
            // three words of width 60 and two labels of width 100, the first label gets one word
            // and the last gets two.
            if (!ultima && !linha.empty() && w > l->Width()) break;
            linha = std::move(tentativa);
            ++p;
        }
        // Runs for a label without words too, so a short text clears what the previous row left on
        // the lower lines.
        l->SetCaption(linha);
    }
}

}  // namespace

// Builds the query and the report layout once. It must run before ImprimeDuplicatas, which uses
// Q_Duplicata and ppRpDuplicata without testing them. Positions are in millimetres from the band's
// top left corner and pass through U.
void TF_eDocImpressaoBoleto::CriaRelatorioDuplicata() {
    Q_Duplicata = vs::banking::Consulta(this, "Q_Duplicata", SqlImpressaoDuplicata(TTextoDuplicata::Q_Duplicata_Marchant));
    // The formats are set after each opening because ImprimeDuplicatas can change the SQL and open
    // the query again, and the fields to format are those of the open result. A column that is not
    // there is skipped.
    Q_Duplicata->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"VALOR_NOTA", "VALOR_DUPLICATA", "VALOR_DESCONTO"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,##0.00";
    };
    TBandReport* r = ppRpDuplicata = Create<TBandReport>(this);
    r->SetName("ppRpDuplicata");
    r->SetPaperSize(210, 297);
    r->SetMargins(6.35, 6.35, 6.35, 6.35);
    r->SetDataSet(Q_Duplicata);
    r->SetReportTitle("Duplicata");
    auto* b = Create<TReportBand>(this);
    b->SetName("ppDetailBand1");
    b->SetBandType(rbDetail);
    b->SetParent(r);
    // The margins leave 297 - 12.7 = 284.3 mm of height, so two bands of 140 mm fit on one sheet.
    // A band above 142 mm would leave room for just one title per page.
    b->SetHeight(U(140));
    // The printable width: 210 mm less the two side margins of 6.35 mm.
    const double largura = 197.3;
    // Common finish of labels and database texts: parent, bounds, alignment and font. The name is
    // set only when one is given, so the fixed captions made by rotulo stay unnamed.
    auto texto = [&](TReportPrintable* x, const std::string& nome, double l, double t, double w, int pt, TFontStyles st,
                     TAlignment a) {
        if (!nome.empty()) x->SetName(nome);
        x->SetParent(b);
        // Automatic sizing goes off before the bounds are set, so the width given here stays.
        // QuebraLinhas measures against that width, and right or centre alignment depends on it.
        x->SetAutoSize(false);
        // The height follows the font, half a millimetre per point: 9 pt gives 4.5 mm.
        x->SetBounds(U(l), U(t), U(w), U(pt * 0.5));
        x->SetAlignment(a);
        x->Font()->SetName("Arial");
        x->Font()->SetSize(pt);
        x->Font()->SetStyle(st);
    };
    auto rotulo = [&](double l, double t, double w, const std::string& caption, int pt, TFontStyles st = {},
                      TAlignment a = taLeftJustify) {
        auto* x = Create<TReportLabel>(this);
        x->SetCaption(caption);
        texto(x, "", l, t, w, pt, st, a);
    };
    // Ties the text to a column of Q_Duplicata, so its content changes with the row being printed
    // and needs no code in BeforePrint.
    auto campo = [&](const char* nome, double l, double t, double w, const char* coluna, int pt, TFontStyles st = {},
                     TAlignment a = taLeftJustify) {
        auto* x = Create<TReportDBText>(this);
        x->SetDataSet(Q_Duplicata);
        x->SetDataField(coluna);
        texto(x, nome, l, t, w, pt, st, a);
    };
    auto caixa = [&](double l, double t, double w, double h) {
        auto* s = Create<TReportShape>(this);
        s->SetParent(b);
        s->SetShape(rsRectangle);
        s->SetBounds(U(l), U(t), U(w), U(h));
    };
    auto linha = [&](double l, double t, double w) {
        auto* s = Create<TReportShape>(this);
        s->SetParent(b);
        s->SetShape(rsHorLine);
        // The height is one report unit, not one millimetre, which keeps the line thin; passing it
        // through U would make a bar.
        s->SetBounds(U(l), U(t), U(w), 1);
    };

    // issuer
    caixa(0, 0, largura, 24);
    // Kept in a member because the BeforePrint handler changes its picture on each row.
    ppImageLogo = Create<TReportImage>(this);
    ppImageLogo->SetName("ppImageLogo");
    ppImageLogo->SetParent(b);
    ppImageLogo->SetBounds(U(2), U(2), U(36), U(20));
    ppImageLogo->SetStretch(true);
    campo("ppDBNomeEmpresa", 42, 3, 153, "NOME_EMPRESA", 11, TFontStyles{fsBold});
    campo("ppDBEnderecoEmpresa", 42, 9.5, 153, "ENDERECO_EMPRESA", 8);
    campo("ppDBFoneEmpresa", 42, 13.5, 153, "FONE_EMPRESA", 8);
    campo("ppDBInscricaoEmpresa", 42, 17.5, 153, "INSCRICAO_EMPRESA", 8);

    // invoice, duplicata, due date
    caixa(0, 26, 60, 16);
    rotulo(0, 27, 60, "F A T U R A", 9, TFontStyles{fsBold}, taCenter);
    rotulo(2, 32, 26, "Nº", 7);
    rotulo(30, 32, 28, "VALOR R$", 7);
    campo("ppDBNotaSaida", 2, 36, 26, "NOTA_SAIDA", 9);
    campo("ppDBValorNota", 30, 36, 28, "VALOR_NOTA", 9, {}, taRightJustify);
    caixa(62, 26, 70, 16);
    rotulo(62, 27, 70, "D U P L I C A T A", 9, TFontStyles{fsBold}, taCenter);
    rotulo(64, 32, 30, "Nº DE ORDEM", 7);
    rotulo(100, 32, 30, "VALOR R$", 7);
    campo("ppDBNumeroDuplicata", 64, 36, 34, "NUMERO_DUPLICATA", 9);
    campo("ppDBValorDuplicata", 100, 36, 30, "VALOR_DUPLICATA", 9, {}, taRightJustify);
    // Taking the width as largura - 134 makes this box end exactly at the right edge of the frame,
    // 63.3 mm further on.
    caixa(134, 26, largura - 134, 16);
    rotulo(134, 27, largura - 134, "VENCIMENTO", 9, TFontStyles{fsBold}, taCenter);
    campo("ppDBVencimento", 134, 35, largura - 134, "DATA_VENCIMENTO", 10, TFontStyles{fsBold}, taCenter);
    rotulo(2, 44, 30, "DATA DE EMISSÃO:", 8, TFontStyles{fsBold});
    campo("ppDBDataEmissao", 32, 44, 30, "DATA_EMISSAO", 8);
    rotulo(70, 44, 30, "DESCONTO DE R$", 8, TFontStyles{fsBold});
    campo("ppDBValorDesconto", 100, 44, 25, "VALOR_DESCONTO", 8, {}, taRightJustify);
    rotulo(128, 44, 10, "ATÉ", 8, TFontStyles{fsBold});
    campo("ppDBDataDesconto", 138, 44, 30, "DATA_DESCONTO", 8);

    // payer
    caixa(0, 49, largura, 30);
    rotulo(2, 50, 35, "NOME DO SACADO:", 7);
    campo("ppDBNomeSacado", 38, 50, 157, "NOME_SACADO", 9, TFontStyles{fsBold});
    rotulo(2, 55, 35, "ENDEREÇO:", 7);
    campo("ppDBEnderecoSacado", 38, 55, 157, "ENDERECO_SACADO", 8);
    rotulo(2, 60, 35, "MUNICÍPIO:", 7);
    campo("ppDBCidadeSacado", 38, 60, 80, "CIDADE_SACADO", 8);
    rotulo(120, 60, 15, "ESTADO:", 7);
    campo("ppDBUfSacado", 136, 60, 10, "UF_SACADO", 8);
    rotulo(150, 60, 10, "CEP:", 7);
    campo("ppDBCepSacado", 160, 60, 35, "CEP_SACADO", 8);
    rotulo(2, 65, 35, "CNPJ:", 7);
    campo("ppDBCnpjSacado", 38, 65, 70, "CNPJ_SACADO", 8);
    rotulo(110, 65, 25, "INSC. EST.:", 7);
    campo("ppDBInscricaoSacado", 136, 65, 59, "INSCRICAO_SACADO", 8);

    // value in words
    caixa(0, 81, largura, 14);
    rotulo(2, 83, 25, "VALOR POR", 8, TFontStyles{fsBold});
    rotulo(2, 87, 25, "EXTENSO", 8, TFontStyles{fsBold});
    // quebrado fills these lists in line order, and the BeforePrint handler copies them by value,
    // since it runs after these locals are gone.
    std::vector<TReportLabel*> extenso, aceite;
    // Creates n stacked labels, numbered from 1, and leaves their captions for QuebraLinhas. The
    // step between lines equals the height that texto gives, so they neither overlap nor leave
    // gaps: 8 pt starting at 98 mm puts them at 98, 102 and 106.
    auto quebrado = [&](std::vector<TReportLabel*>& linhas, const std::string& nome, double l, double t, double w,
                        int n, int pt) {
        for (int i = 0; i < n; ++i) {
            auto* x = Create<TReportLabel>(this);
            texto(x, nome + std::to_string(i + 1), l, t + i * pt * 0.5, w, pt, {}, taLeftJustify);
            linhas.push_back(x);
        }
    };
    quebrado(extenso, "ppLabelExtenso", 30, 83, 165, 2, 9);

    // acceptance
    quebrado(aceite, "ppLabelAceite", 2, 98, 193, 3, 8);
    linha(2, 118, 50);
    rotulo(2, 119, 50, "Data do Aceite", 7, {}, taCenter);
    linha(60, 118, 70);
    rotulo(60, 119, 70, "Assinatura do Sacado", 7, {}, taCenter);
    linha(138, 118, 57);
    rotulo(138, 119, 57, "Assinatura do emitente", 7, {}, taCenter);
    rotulo(150, 126, 45, "1ª Via", 8, TFontStyles{fsBold}, taRightJustify);
    linha(0, 136, largura);

    // each company's own logo; the long texts wrapped on their lines
    b->BeforePrint = [this, extenso, aceite](TReportBand*, bool&) {
        // Wrapping has to happen here, once per row, because the texts belong to the current title
        // and the words per line depend on their measured width.
        QuebraLinhas(extenso, TextoCampo(Q_Duplicata, "EXTENSO"));
        QuebraLinhas(aceite, TextoCampo(Q_Duplicata, "ACEITE"));
        TField* f = Q_Duplicata->FindField("LOGOTIPO");
        Variant v = f ? f->Value() : Variant::Null();
        // The image component is the same for all rows, so a company without a logo must clear it
        // or the logo of the row before would be printed again.
        if (v.IsNullOrEmpty()) {
            ppImageLogo->Clear();
        } else if (v.Type() == varBytes) {
            ppImageLogo->SetPicture(v.AsBytes());
        } else {
            // For a column that does not arrive as bytes, the characters of the string are taken
            // one by one as the bytes of the picture.
            const std::string s = v.AsString();
            ppImageLogo->SetPicture(TBytes(s.begin(), s.end()));
        }
    };
}

// Returns false when the query brings no title, without opening the preview, and true once the
// preview has run. An empty argument keeps the SQL already in Q_Duplicata, which is that of the
// last call that passed one, not necessarily the standard text.
bool TF_eDocImpressaoBoleto::ImprimeDuplicatas(const std::string& sql_impressao_duplicata) {
    // Opening a dataset that is already open does nothing, so it is closed first to make the query
    // run again.
    Q_Duplicata->Close();
    if (!sql_impressao_duplicata.empty()) Q_Duplicata->SQL.SetText(sql_impressao_duplicata);
    Q_Duplicata->Open();
    // Closes the query on each way out after the opening: no rows, normal end, or an exception
    // from the preview.
    struct Fecha {
        TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Q_Duplicata};
    if (Q_Duplicata->IsEmpty()) return false;
    // The report reads Q_Duplicata row by row while it runs, so the query has to stay open
    // throughout this call.
    ExecutaPreview(this, *ppRpDuplicata);
    return true;
}
