// The report of the day's import divergences of the company ("&Imprimir Divergencias"), one for
// every generation of the import form.

#include <cmath>

#include "platform/print/Report.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"


namespace {
// Converts millimetres to the report's units, rounded to the nearest whole unit. The layout below
// is written in millimetres and passes through here, except for the rules' left edge of 0 and
// thickness of 1.
int U(double mm) { return static_cast<int>(std::lround(mm * kReportUnitsPerMm)); }
}  // namespace

// Builds the report in code, with the form as owner of its components. It has to run before
// B_NovoClick, which fills the parameters of the SQL set here and previews ppRDivergencia, and
// before the print handler, which uses ppImage1 and ppLabel2.
void TQuadroImportacaoXml::CriaRelatorioDivergencia() {
    // The joins are inner ones, so a divergence whose return code has no row in DIVERGENCIAS_SEFAZ
    // does not appear in the report.
    Q_Divergencia->SQL.SetText(
        "SELECT X.DATA_IMPORTACAO, X.USUARIO_IMPORTACAO,\n"
        "       X.CHAVE_NFE, X.CODIGO_EMPRESA, X.CODIGO_RETORNO_SEFAZ, S.DESCRICAO_SEFAZ, E.RAZAO_SOCIAL\n"
        "  FROM KODRU_MAT.DIVERGENCIA_XML X, KODRU_MAT.DIVERGENCIAS_SEFAZ S, KODRU_FIS.EMPRESA E\n"
        " WHERE X.CODIGO_RETORNO_SEFAZ = S.CODIGO_RETORNO_SEFAZ\n"
        "   AND X.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        "   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND X.DATA_IMPORTACAO = :DATA_IMPORTACAO");

    TBandReport* r = ppRDivergencia = Create<TBandReport>(this);
    r->SetName("ppRDivergencia");
    r->SetPaperSize(210, 297);
    r->SetMargins(6.35, 6.35, 6.35, 6.35);
    r->SetDataSet(Q_Divergencia);
    r->BeforePrint = [this](TBandReport* s, bool& p) { ppRDivergenciaBeforePrint(s, p); };
    auto banda = [&](const char* nome, TReportBandType t, double altura) {
        auto* b = Create<TReportBand>(this);
        b->SetName(nome);
        b->SetBandType(t);
        b->SetParent(r);
        b->SetHeight(U(altura));
        return b;
    };
    auto fonte = [](TReportPrintable* x, int pt, TFontStyles st) {
        x->Font()->SetName("Arial");
        x->Font()->SetSize(pt);
        x->Font()->SetStyle(st);
    };
    // The height follows the font at half a millimetre per point, so 8 pt text gets 4 mm. An empty
    // name leaves the label unnamed, which suits fixed captions, since component names must be
    // unique within their owner. The label is returned so that the caller can align it or keep it.
    auto rotulo = [&](TReportBand* b, const std::string& nome, double l, double t, double w, const std::string& texto, int pt,
                      TFontStyles st = {}) {
        auto* x = Create<TReportLabel>(this);
        if (!nome.empty()) x->SetName(nome);
        x->SetParent(b);
        x->SetAutoSize(false);
        x->SetBounds(U(l), U(t), U(w), U(pt * 0.5));
        x->SetCaption(texto);
        fonte(x, pt, st);
        return x;
    };
    auto campo = [&](TReportBand* b, const char* nome, double l, double t, double w, const char* coluna, int pt,
                     TFontStyles st = {}) {
        auto* x = Create<TReportDBText>(this);
        x->SetName(nome);
        x->SetParent(b);
        x->SetAutoSize(false);
        x->SetBounds(U(l), U(t), U(w), U(pt * 0.5));
        x->SetDataSet(Q_Divergencia);
        x->SetDataField(coluna);
        fonte(x, pt, st);
    };
    // The band's width is read once, while the line is being built; the line does not follow a
    // later change of width.
    auto linha = [&](TReportBand* b, double t) {
        auto* s = Create<TReportShape>(this);
        s->SetParent(b);
        s->SetShape(rsHorLine);
        s->SetBounds(0, U(t), b->Width(), 1);
    };

    TReportBand* cabecalho = banda("ppHeaderBand1", rbPageHeader, 32);
    ppImage1 = Create<TReportImage>(this);
    ppImage1->SetName("ppImage1");
    ppImage1->SetParent(cabecalho);
    ppImage1->SetBounds(U(0.8), U(1.3), U(40.7), U(16.1));
    ppImage1->SetStretch(true);
    rotulo(cabecalho, "ppLabelTitulo", 45, 8, 152, "RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA", 11,
           TFontStyles{fsBold})
        ->SetAlignment(taRightJustify);
    linha(cabecalho, 19);
    rotulo(cabecalho, "", 1.6, 20.5, 16, "Empresa:", 8, TFontStyles{fsBold});
    campo(cabecalho, "ppDBTextEmpresa", 18, 20.5, 150, "RAZAO_SOCIAL", 8);
    linha(cabecalho, 25.5);
    // Positions and widths are shared by the header captions and the detail fields, which keeps
    // each caption above its column. The arrays titulos, nomes and colunas must stay in the same
    // order of five. The last column ends at 127 + 70 = 197 mm, inside the 197.3 mm left between
    // the margins of a 210 mm page.
    const double x[] = {0.5, 26, 52, 70, 127};
    const double w[] = {25, 25, 17, 56, 70};
    const char* titulos[] = {"Data Importação", "Usuário", "Cód. Divergencia", "Descrição Divergencia", "Chave NFe"};
    for (int i = 0; i < 5; ++i) rotulo(cabecalho, "", x[i], 26.5, w[i], titulos[i], 7, TFontStyles{fsBold});
    linha(cabecalho, 31);

    TReportBand* detalhe = banda("ppDetailBand1", rbDetail, 4);
    const char* nomes[] = {"ppDBTextData", "ppDBTextUsuario", "ppDBTextCodigo", "ppDBTextDescricao", "ppDBTextChave"};
    const char* colunas[] = {"DATA_IMPORTACAO", "USUARIO_IMPORTACAO", "CODIGO_RETORNO_SEFAZ", "DESCRICAO_SEFAZ", "CHAVE_NFE"};
    for (int i = 0; i < 5; ++i) campo(detalhe, nomes[i], x[i], 0.3, w[i], colunas[i], 7);

    TReportBand* rodape = banda("ppFooterBand1", rbPageFooter, 5);
    linha(rodape, 0);
    rotulo(rodape, "", 0.5, 0.8, 60, "Sistemas Corporativos - KODRU", 8);
    // Left blank here; ppRDivergenciaBeforePrint writes the user's name into it.
    ppLabel2 = rotulo(rodape, "ppLabel2", 66, 0.8, 58, "", 8);
    rotulo(rodape, "", 127, 0.8, 12, "Emissão:", 8);
    auto* emissao = Create<TReportSysData>(this);
    emissao->SetName("ppSystemVariableEmissao");
    emissao->SetParent(rodape);
    emissao->SetData(sdDateTime);
    emissao->SetBounds(U(139.5), U(0.8), U(40), U(4));
    auto* pagina = Create<TReportSysData>(this);
    pagina->SetName("ppSystemVariablePagina");
    pagina->SetParent(rodape);
    pagina->SetData(sdPageNumber);
    pagina->SetText("Página: ");
    pagina->SetBounds(U(181), U(0.8), U(16), U(4));
}

void TQuadroImportacaoXml::B_NovoClick(TObject*) {
    // Closed first so that reopening runs the query again with the current company and day, even
    // when the report is requested twice in a session.
    Q_Divergencia->Close();
    Q_Divergencia->ParamByName("Codigo_Empresa")->SetAsFloat(CodigoEmpresa);
    // Date() has no time part and the SQL compares with equality, so the rows found are those
    // whose DATA_IMPORTACAO holds just the day.
    Q_Divergencia->ParamByName("Data_Importacao")->SetAsDateTime(Date());
    Q_Divergencia->Open();
    ExecutaPreview(this, *ppRDivergencia);
}

void TQuadroImportacaoXml::ppRDivergenciaBeforePrint(TBandReport*, bool&) {
    // Tag marks that the logo was already tried. It is set before the attempt, so a logo that
    // fails to load is not requested again at the next print.
    if (ppImage1->Visible() && ppImage1->Tag() == 0) {
        ppImage1->SetTag(1);
        try {
            // An empty logo or an exception leaves the image blank and the report still prints.
            TBytes logo = LogotipoEmpresa();
            if (!logo.empty()) ppImage1->SetPicture(logo);
        } catch (const Exception&) {
        }
    }
    ppLabel2->SetCaption("Usuário: " + UsuarioAtual());
}
