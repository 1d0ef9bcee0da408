/*
 * Builds a one-query report of boleto homologation differences in code and shows it through a
 * preview. The constructor creates the query, the bands and their controls, all owned by the form,
 * so printing only has to reopen the query and fill two captions. The BeforePrint hook loads the
 * company logo the first time the report runs. Header and detail fields read the same dataset, and
 * a global pointer follows the instance created last.
 */
#include "src/banking/U_Rel_DivergenciaHomologacao.h"

#include <cmath>

#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"

TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao = nullptr;

namespace {
constexpr double kMm = kReportUnitsPerMm;
// Layout figures below are millimetres; this rounds them to the nearest whole report unit. Font
// sizes stay in points.
int U(double mm) { return static_cast<int>(std::lround(mm * kMm)); }
}  // namespace

TF_Rel_DivergenciaHomologacao::TF_Rel_DivergenciaHomologacao(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Rel_DivergenciaHomologacao");
    Q_DivergenciaHomologacaoBoleto = Create<TQuery>(this);
    Q_DivergenciaHomologacaoBoleto->SetName("Q_DivergenciaHomologacaoBoleto");
    Q_DivergenciaHomologacaoBoleto->DatabaseName = "Data_Base";
    // Outer joins: a difference whose account, title, company, species, agency or bank is
    // missing still shows, with what is known.
    Q_DivergenciaHomologacaoBoleto->SQL.SetText(
        "SELECT D.SEQUENCIAL_CONTA_CORRENTE, "
        "D.ID_ESPECIE_COBRANCA || ' - ' || EC.DESCRICAO ESPECIE_COBRANCA_DESCRICAO, D.SEQUENCIAL_TITULO_RECEBER, "
        "'(' || LPAD(T.CODIGO_EMPRESA, 2, '0') || ')' || E.RAZAO_SOCIAL RAZAO_SOCIAL, "
        "A.CODIGO_BANCO || ' - ' || B.NOME BANCO_DESCRICAO, A.CODIGO_AGENCIA || ' - ' || A.NOME AGENCIA_DESCRICAO, "
        "C.NUMERO_CONTA || '-' || C.DIGITO_CONTA || ' - ' || C.NOME CONTA_DESCRICAO, "
        "D.CAMPO_ALTERADO, D.VALOR_ANTIGO, D.VALOR_NOVO "
        "FROM KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO D, KODRU_FIN.CONTA_CORRENTE C, KODRU_FIN.TITULO_RECEBER T, "
        "KODRU_FIS.EMPRESA E, KODRU_FIN.ESPECIE_COBRANCA EC, KODRU_FIN.AGENCIA A, KODRU_FIN.BANCO B "
        "WHERE C.SEQUENCIAL_CONTA_CORRENTE(+) = D.SEQUENCIAL_CONTA_CORRENTE "
        "AND T.SEQUENCIAL_TITULO_RECEBER(+) = D.SEQUENCIAL_TITULO_RECEBER AND E.CODIGO_EMPRESA(+) = T.CODIGO_EMPRESA "
        "AND EC.ID_ESPECIE_COBRANCA(+) = D.ID_ESPECIE_COBRANCA AND A.SEQUENCIAL_AGENCIA(+) = C.SEQUENCIAL_AGENCIA "
        "AND B.CODIGO_BANCO(+) = A.CODIGO_BANCO ORDER BY D.CAMPO_ALTERADO");

    // US Letter with quarter-inch margins, which leaves 215.9 - 2 x 6.35 = 203.2 mm between them.
    TBandReport* r = ppR_DivergenciaHomologacao = Create<TBandReport>(this);
    r->SetName("ppR_DivergenciaHomologacao");
    r->SetPaperSize(215.9, 279.4);
    r->SetMargins(6.35, 6.35, 6.35, 6.35);
    r->SetDataSet(Q_DivergenciaHomologacaoBoleto);
    r->BeforePrint = [this](TBandReport* s, bool& p) { ppR_DivergenciaHomologacaoBeforePrint(s, p); };
    auto banda = [&](const char* nome, TReportBandType t, double altura) {
        auto* b = Create<TReportBand>(this);
        b->SetName(nome);
        b->SetBandType(t);
        b->SetParent(r);
        b->SetHeight(U(altura));
        return b;
    };
    // Auto-size is off so that the box keeps its width, which the right-justified title needs
    // because its caption is set only at print time. The height is half a millimetre per point: 7
    // pt gives 3.5 mm. An empty nome skips SetName; the static captions use this.
    auto rotulo = [&](TReportBand* b, const std::string& nome, double l, double t, double w, const std::string& texto, int pt,
                      TFontStyles st = {}) {
        auto* x = Create<TReportLabel>(this);
        if (!nome.empty()) x->SetName(nome);
        x->SetParent(b);
        x->SetAutoSize(false);
        x->SetBounds(U(l), U(t), U(w), U(pt * 0.5));
        x->SetCaption(texto);
        x->Font()->SetName("Arial");
        x->Font()->SetSize(pt);
        x->Font()->SetStyle(st);
        return x;
    };
    // Same box rules as rotulo, but bound to a column of the report query. It returns nothing,
    // since no later code changes these fields.
    auto campo = [&](TReportBand* b, const char* nome, double l, double t, double w, const char* coluna, int pt,
                     TFontStyles st = {}) {
        auto* x = Create<TReportDBText>(this);
        x->SetName(nome);
        x->SetParent(b);
        x->SetAutoSize(false);
        x->SetBounds(U(l), U(t), U(w), U(pt * 0.5));
        x->SetDataSet(Q_DivergenciaHomologacaoBoleto);
        x->SetDataField(coluna);
        x->Font()->SetName("Arial");
        x->Font()->SetSize(pt);
        x->Font()->SetStyle(st);
    };
    // The thickness is one report unit, not a millimetre. The width is read from the band once, at
    // the call.
    auto linha = [&](TReportBand* b, double t) {
        auto* s = Create<TReportShape>(this);
        s->SetParent(b);
        s->SetShape(rsHorLine);
        s->SetBounds(0, U(t), b->Width(), 1);
    };
    ppHeaderBand1 = banda("ppHeaderBand1", rbPageHeader, 38.6);
    ppImageLogo = Create<TReportImage>(this);
    ppImageLogo->SetName("ppImageLogo");
    ppImageLogo->SetParent(ppHeaderBand1);
    ppImageLogo->SetBounds(U(0.8), U(1.3), U(40.7), U(16.1));
    ppImageLogo->SetStretch(true);
    ppLabelTitulo = rotulo(ppHeaderBand1, "ppLabelTitulo", 102.7, 12.7, 100, "", 11, TFontStyles{fsBold});
    ppLabelTitulo->SetAlignment(taRightJustify);
    linha(ppHeaderBand1, 18.0);
    // The three arrays are parallel: index i joins a caption, its column and its top. A new row
    // needs an entry in each and a higher loop bound. One run of the homologation check records a
    // single account, species and title, which is why these values can stand in the header instead
    // of on each line.
    const char* labels[] = {"Empresa:", "Banco:", "Agência:", "Conta Corrente:", "Espécie Cobrança:"};
    const char* colunas[] = {"RAZAO_SOCIAL", "BANCO_DESCRICAO", "AGENCIA_DESCRICAO", "CONTA_DESCRICAO", "ESPECIE_COBRANCA_DESCRICAO"};
    const double tops[] = {18.8, 21.9, 24.7, 27.7, 30.7};
    for (int i = 0; i < 5; ++i) {
        rotulo(ppHeaderBand1, "", 1.6, tops[i], 22, labels[i], 7, TFontStyles{fsItalic});
        campo(ppHeaderBand1, (std::string("ppDBTextCab") + std::to_string(i + 1)).c_str(), 24.2, tops[i], 170, colunas[i], 7,
              TFontStyles{fsItalic});
    }
    linha(ppHeaderBand1, 34.0);
    rotulo(ppHeaderBand1, "", 0.5, 35.1, 70, "Campo Alterado", 7, TFontStyles{fsBold});
    rotulo(ppHeaderBand1, "", 73.2, 35.1, 60, "Valor Antigo", 7, TFontStyles{fsBold});
    rotulo(ppHeaderBand1, "", 138.2, 35.1, 60, "Valor Novo", 7, TFontStyles{fsBold});
    linha(ppHeaderBand1, 38.0);
    // The 3.5 mm text starts at 0.3 and ends at 3.8, inside the 4.0 mm band. Columns must not
    // overlap either: the first ends at 0.6 + 71.8 = 72.4, before the second at 73.1, which ends
    // at 137.5, before the third at 138.1.
    ppDetailBand1 = banda("ppDetailBand1", rbDetail, 4.0);
    campo(ppDetailBand1, "ppDBTextCampo", 0.6, 0.3, 71.8, "CAMPO_ALTERADO", 7);
    campo(ppDetailBand1, "ppDBMemoAntigo", 73.1, 0.3, 64.4, "VALOR_ANTIGO", 7);
    campo(ppDetailBand1, "ppDBMemoNovo", 138.1, 0.3, 65.5, "VALOR_NOVO", 7);
    ppFooterBand1 = banda("ppFooterBand1", rbPageFooter, 4.0);
    linha(ppFooterBand1, 0);
    rotulo(ppFooterBand1, "", 0.5, 0.5, 60, "VELMORRA Software", 8);
    rotulo(ppFooterBand1, "", 68.5, 0.5, 11, "Usuário:", 8);
    ppLabelUsuario = rotulo(ppFooterBand1, "ppLabelUsuario", 79.9, 0.5, 45, "", 8);
    rotulo(ppFooterBand1, "", 127.3, 0.5, 12, "Emissão:", 8);
    auto* emissao = Create<TReportSysData>(this);
    emissao->SetParent(ppFooterBand1);
    emissao->SetData(sdDateTime);
    emissao->SetBounds(U(139.2), U(0.5), U(50), U(4));
    auto* pagina = Create<TReportSysData>(this);
    pagina->SetParent(ppFooterBand1);
    pagina->SetData(sdPageNumber);
    pagina->SetText("Página: ");
    pagina->SetBounds(U(193.7), U(0.5), U(15), U(4));
    F_Rel_DivergenciaHomologacao = this;
}

TF_Rel_DivergenciaHomologacao::~TF_Rel_DivergenciaHomologacao() {
    // If a newer instance has taken over the global, destroying this one must leave that pointer
    // alone.
    if (F_Rel_DivergenciaHomologacao == this) F_Rel_DivergenciaHomologacao = nullptr;
}

// Tag serves as the "already tried" flag. It is set before the load, so a logo that fails or comes
// back empty is not requested again by this instance. The exception is swallowed because the
// report can be printed without a logo.
void TF_Rel_DivergenciaHomologacao::ppR_DivergenciaHomologacaoBeforePrint(TBandReport*, bool&) {
    if (ppImageLogo->Visible() && ppImageLogo->Tag() == 0) {
        ppImageLogo->SetTag(1);
        try {
            TBytes logo = LogotipoEmpresa();
            if (!logo.empty()) ppImageLogo->SetPicture(logo);
        } catch (const Exception&) {
        }
    }
}

void TF_Rel_DivergenciaHomologacao::Pr_ImprimeDivergenciaHomologacao() {
    // Reopening runs the SELECT again, so differences recorded since the last print appear.
    Q_DivergenciaHomologacaoBoleto->Close();
    Q_DivergenciaHomologacaoBoleto->Open();
    // The destructor closes the query on return and also when ExecutaPreview throws, so it is open
    // only while the preview call runs.
    struct Fecha {
        TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{Q_DivergenciaHomologacaoBoleto};
    ppLabelUsuario->SetCaption(UsuarioAtual());
    ppLabelTitulo->SetCaption("Divergências Homologação Boleto");
    ExecutaPreview(this, *ppR_DivergenciaHomologacao);
}
