/*
 * Prints the sanitary certificate or transit guide of one invoice onto a pre-printed form, through
 * a dialog and a configurable layout routine. A click picks the document type, opens the invoice
 * query, sets the page geometry, opens the print job, and calls the routine registered under the
 * name found in the settings. That routine gets the dialog by reference and prints from its public
 * state: the open Q_Relatorio, the running totals and the consignee and destination fields. For
 * the totals and signature block it can call the ImprimeTotais methods, which place each item by a
 * position table. CodigoEmpresa and the invoice keys must be set before the dialog is shown, since
 * showing it reads the company's parameters.
 */
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"

// Set by ImprimeCertificadosSelecao for the life of each dialog and null again afterwards.
// ExecutaRotina hands this very variable to the layout routine when it points to the dialog that
// is printing.
TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;

namespace {

// A configured routine that is not a known layout routine.
class ErroCarregandoDll : public Exception {
public:
    using Exception::Exception;
};

// The map is a function-local static, built on the first call, so a routine may register from a
// static initialiser in another source file whatever the initialisation order.
std::map<std::string, TRotinaCertificado>& Rotinas() {
    static std::map<std::string, TRotinaCertificado> r;
    return r;
}

// The product lines of the invoice. The Wensil variant leads with the product's SIF code and
// leaves the emission date out.
std::string ConsultaRelatorio(bool wensil) {
    // The inner query gives one row per product group of the invoice. DATA_EMISSAO must stand in
    // both the select list and the GROUP BY or in neither, which is why wensil is tested in both
    // places. The parameter NOTA_SAIDA is compared with SEQUENCIAL_NOTA_SAIDA, so it takes the
    // invoice's key and not its number. The outer join keeps items that have no product record,
    // and PESO_TOTAL sums the whole invoice while PESO sums only the group.
    std::string interna =
        "SELECT " +
        std::string(wensil ? "NVL(TO_CHAR(ITEM.CODIGO_PRODUTO), '') || '/' || E.SIF CODIGO_PRODUTO_SIF, " : "") +
        "NVL(P.DESCRICAO_CERTIFICADO, ITEM.DESCRICAO) DESCRICAO, ITEM.UNIDADE VOLUME1, "
        "E.CIDADE || ' - ' || E.UF PONTO_EMBARQUE, E.CIDADE, E.ENDERECO || ', ' || E.NUMERO ENDERECO_ORIGEM, "
        "E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR, NVL(MAX(NOTA.MARCA), ' ') MARCA, "
        "MIN(C.RAZAO_SOCIAL) CONSIGNATARIO_INI, MAX(C.RAZAO_SOCIAL) CONSIGNATARIO_FIM, "
        "E.ESTABELECIMENTO_ORIGEM, MIN(C.CIDADE || ' - ' || C.UF) DESTINO_INI, MAX(C.CIDADE || ' - ' || C.UF) DESTINO_FIM, "
        "MIN(C.ENDERECO || ', ' || C.NUMERO) ENDERECO_DESTINO_INI, MAX(C.ENDERECO || ', ' || C.NUMERO) ENDERECO_DESTINO_FIM, "
        "MIN(NOTA.NOTA_SAIDA) NOTA_INI, MAX(NOTA.NOTA_SAIDA) NOTA_FIM, "
        "SUM(ITEM.QUANTIDADE) QUANTIDADE, SUM(ITEM.PESO) PESO, " +
        std::string(wensil ? "" : "NOTA.DATA_EMISSAO, ") +
        "(SELECT SUM(I2.PESO) FROM KODRU_MAT.ITEM_NOTA_SERVICO I2 WHERE I2.SEQUENCIAL_NOTA_SAIDA = :NOTA_SAIDA) PESO_TOTAL, "
        "P.ESPECIE_VOLUME VOLUME2, E.SIF, ITEM.CODIGO_PRODUTO PRODUTO, NOTA.NOTA_SAIDA "
        "FROM KODRU_MAT.NOTA_SAIDA NOTA, KODRU_FIN.CLIENTE C, KODRU_FIS.EMPRESA E, KODRU_MAT.ITEM_NOTA_SERVICO ITEM, "
        "KODRU_VEN.PRODUTO P "
        "WHERE C.CODIGO_CLIENTE = NOTA.CODIGO_CLIENTE AND E.CODIGO_EMPRESA = NOTA.CODIGO_EMPRESA "
        "AND ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA AND P.CODIGO_PRODUTO(+) = ITEM.CODIGO_PRODUTO "
        "AND NOTA.SEQUENCIAL_NOTA_SAIDA = :NOTA_SAIDA AND NOTA.SITUACAO = 'I' "
        "GROUP BY NVL(P.DESCRICAO_CERTIFICADO, ITEM.DESCRICAO), ITEM.UNIDADE, E.CIDADE, E.UF, E.ENDERECO, E.NUMERO, "
        "E.RAZAO_SOCIAL, E.ESTABELECIMENTO_ORIGEM, E.SIF, P.ESPECIE_VOLUME, ITEM.CODIGO_PRODUTO, NOTA.NOTA_SAIDA" +
        std::string(wensil ? "" : ", NOTA.DATA_EMISSAO");
    // The outer query folds each MIN and MAX pair into one text: equal ends give the value itself,
    // different ends give DIVERSOS or, for invoice numbers, a range such as 120 and 125 becoming
    // "120 a 125". DECODE treats two nulls as equal, so a row without product code takes the
    // item's own unit as NATUREZA_VOLUME and any other row takes the product's ESPECIE_VOLUME.
    return "SELECT /*PRG 6005*/ R.*, COUNT(*) OVER () QUANTIDADE_TOTAL, "
           "DECODE(R.NOTA_INI, R.NOTA_FIM, TO_CHAR(R.NOTA_INI), R.NOTA_INI || ' a ' || R.NOTA_FIM) NOTAS, "
           "DECODE(R.CONSIGNATARIO_INI, R.CONSIGNATARIO_FIM, R.CONSIGNATARIO_INI, 'DIVERSOS') CONSIGNATARIO, "
           "DECODE(R.DESTINO_INI, R.DESTINO_FIM, R.DESTINO_INI, 'DIVERSOS') DESTINO, "
           "DECODE(R.ENDERECO_DESTINO_INI, R.ENDERECO_DESTINO_FIM, R.ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO, "
           "DECODE(R.PRODUTO, NULL, R.VOLUME1, R.VOLUME2) NATUREZA_VOLUME FROM (" +
           interna + ") R ORDER BY R.DESCRICAO";
}

// Creates the query without a visual parent and leaves it closed; parameters are bound and the
// query opened where it is used.
TQuery* Consulta(TComponent* dono, const char* nome, const std::string& sql) {
    TQuery* q = NovoComponente<TQuery>(dono, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// Where the dialog's printer sends its pages: the setting [impressora] saida of velmorra.ini,
// else a text file and a PDF beside it in the data folder's "impressoes".
std::string SaidaImpressao(double chave) {
    std::string s = Trim(TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("impressora", "saida", ""));
    if (!s.empty()) return s;
    // An empty VELMORRA_HOME counts as unset and leads to the local application data folder.
    const char* home = std::getenv("VELMORRA_HOME");
    std::filesystem::path pasta = home && *home ? std::filesystem::path(home)
                                                : std::filesystem::path(vs::os::SpecialFolder(CSIDL_LOCAL_APPDATA)) / "velmorra";
    pasta /= "impressoes";
    // With the error code overload a folder that cannot be created raises nothing here; the path
    // is returned all the same.
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    // The format "0" drops the decimals of the double key: 4711 ends in "certificado-4711.txt".
    // The name depends on the key alone, so printing the same invoice again targets the same file.
    return "txt+pdf:" + (pasta / ("certificado-" + FormatFloat("0", chave) + ".txt")).string();
}

// The plant's SIF number a layout prints ([certificado] sif_<layout> of velmorra.ini).
std::string SifPlanta(const std::string& layout) {
    // A missing key yields an empty string, and the label is then printed without a number.
    return TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("certificado", "sif_" + layout, "");
}

// Page geometry shared by up to five routine names. Slots left out of a row are null pointers,
// which Geometria skips before comparing; a sixth name needs a larger array.
struct TGeometria {
    const char* nomes[5];
    int linhas, colunas, lpp, cpp;  // 0: unchanged
};

// Geometria has already set 44 lines by 136 columns when it searches this table, so a row only
// overrides that base. The first row, for instance, raises the lines to 51 and leaves line pitch
// and font as they are.
const TGeometria kGuias[] = {
    {{"ex_impressao_guia_transito_melvan_para"}, 51, 136, 0, 0},
    {{"ex_impressao_guia_transito_quenvar", "ex_ImpressaoGuiaTransitoQuenvarKestrune",
      "ex_impressao_guia_transito_quenvar_cordavin"},
     57, 155, 8, 20},
    {{"ex_impressao_guia_transito_kestrune"}, 44, 136, 6, 20},
    {{"ex_impressao_guia_transito_pemborath"}, 64, 160, 8, 17},
    {{"ex_impressao_guia_transito_quarnesta"}, 51, 136, 6, 17},
    {{"ex_ImpressaoGuiaTransitoLutvenor"}, 48, 133, 6, 17},
    {{"ex_impressao_guia_transito_trevalund"}, 64, 133, 8, 17},
    {{"ex_impressao_guia_transito_wensil_voldrimar"}, 48, 136, 0, 0},
    {{"ex_impressao_guia_transito_morvatek"}, 44, 136, 6, 17},
};
// No base is applied before this search, so a 0 here keeps what RDprint1 holds at that moment; the
// first row sets 51 lines and touches nothing else.
const TGeometria kCertificados[] = {
    {{"ex_impressao_certificado_sanitario_halvistra", "ex_impressao_certificado_sanitario_melvan_para"}, 51, 0, 0, 0},
    {{"ex_impressao_certificado_sanitario_quenvar", "ex_impressao_certificado_sanitario_brennoval",
      "ex_impressao_certificado_sanitario_quenvar_cordavin", "ex_ImpressaoCertificadoSanitarioQuenvarKestrune",
      "ex_impressao_certificado_sanitario_quenvar_wastoren"},
     57, 155, 8, 20},
    {{"ex_impressao_certificado_sanitario_pemborath"}, 64, 160, 8, 17},
    {{"ex_ImpressaoCertificadoSanitarioLutvenor"}, 48, 133, 6, 17},
    {{"ex_impressao_certificado_sanitario_trevalund"}, 64, 133, 8, 17},
    {{"ex_impressao_certificado_sanitario_xandoril"}, 44, 136, 6, 17},
    {{"ex_impressao_certificado_sanitario_morvatek"}, 48, 136, 6, 17},
};

// Only 20 selects the 20 cpp font; every other value gives 17 cpp, so a new pitch in the tables
// needs a branch here too.
TFonteTamanho Cpp(int cpp) { return cpp == 20 ? TFonteTamanho::S20cpp : TFonteTamanho::S17cpp; }

// ------------------------------------------------------------------ totals and signature block
enum Item {
    // What a position row can print. The text for each item is chosen in the switch of
    // ImprimeTotais; an item added here without a case there would print an empty string.
    NOTAS, SERIE, PESO, QTDE, GRAUS, EMBARQUE, REMETENTE, EMBARCADOR, ORIGEM, D_CIDADE, D_EMPRESA, ROTULO,
    CONSIG_DIVERSOS, CONSIG, D_SIF, TRANSPORTE, DEST_DIVERSOS, DESTINO, HORA, LACRE, VIAS, LOCAL, DIA, MES, ANO
};
// When an item prints: always, with or without company data, when the load goes to several
// consignees and destinations (DIVERSOS) or when it does not.
enum Quando { Sempre, ComD, SemD, Diversos, NaoDiversos };

struct Posicao {
    Item item;
    int lm, cm;  // under METODO_C (0: not printed)
    int lo, co;  // under any other method (0: not printed)
    Quando quando = Sempre;
    int corte = 0;     // first n characters only
    bool anoCurto = false;  // "YY" under METODO_C
};

// Lives in this unnamed namespace, where the header cannot name it; that is why ImprimeTotais
// takes the layout as an int.
enum Layout { CertWensil, GuiaWensil, GuiaWensilVoldrimar, Pemborath, GuiaQuarnesta };

// An item at one place whatever the method.
Posicao U(Item i, int l, int c, Quando q = Sempre, int corte = 0) { return {i, l, c, l, c, q, corte}; }

// The tables are built once, on the first call, and handed out by reference. Rows print in table
// order, and an item may have several rows with different conditions.
const std::vector<Posicao>& Posicoes(int layout) {
    // EMBARQUE, REMETENTE and EMBARCADOR have no place outside METODO_C. TRANSPORTE has two rows
    // that exclude each other: column 39 with company data, and column 28 or 35 without it.
    static const std::vector<Posicao> certWensil = {
        {NOTAS, 23, 24, 23, 32}, {SERIE, 23, 44, 23, 60}, {PESO, 23, 66, 23, 76}, {QTDE, 23, 87, 23, 97},
        {GRAUS, 23, 103, 23, 113}, {EMBARQUE, 26, 31, 0, 0}, {REMETENTE, 26, 95, 0, 0}, {EMBARCADOR, 28, 97, 0, 0},
        U(D_CIDADE, 26, 37, ComD), U(D_EMPRESA, 26, 103, ComD), {ROTULO, 27, 25, 27, 33},
        {CONSIG_DIVERSOS, 27, 89, 27, 103, Diversos}, {CONSIG, 27, 99, 26, 95, NaoDiversos}, U(D_SIF, 28, 47, ComD),
        U(D_EMPRESA, 28, 103, ComD), U(TRANSPORTE, 29, 39, ComD), {TRANSPORTE, 29, 28, 29, 35, SemD},
        U(DEST_DIVERSOS, 29, 96, Diversos), {DESTINO, 29, 92, 29, 96, NaoDiversos}, {HORA, 30, 38, 30, 47},
        {LACRE, 30, 89, 30, 100}, {VIAS, 31, 79, 31, 87}, {DIA, 34, 87, 34, 94}, {MES, 34, 97, 34, 106},
        {ANO, 34, 122, 34, 135}};
    static const std::vector<Posicao> guiaWensil = {
        {NOTAS, 23, 25, 23, 32}, {SERIE, 23, 55, 23, 60}, {PESO, 23, 71, 23, 76}, {QTDE, 23, 92, 23, 97},
        {GRAUS, 23, 107, 23, 113}, {EMBARQUE, 24, 31, 0, 0}, {REMETENTE, 24, 95, 0, 0}, {EMBARCADOR, 26, 97, 0, 0},
        {ORIGEM, 26, 41, 0, 0}, U(D_CIDADE, 26, 37, ComD), U(D_EMPRESA, 26, 103, ComD), {ROTULO, 25, 28, 27, 33},
        {CONSIG_DIVERSOS, 25, 98, 27, 103, Diversos}, {CONSIG, 25, 98, 27, 103, NaoDiversos}, U(D_SIF, 28, 47, ComD),
        U(D_EMPRESA, 28, 103, ComD), U(TRANSPORTE, 29, 39, ComD), {TRANSPORTE, 27, 30, 28, 35, SemD},
        U(DEST_DIVERSOS, 27, 92, Diversos), {DESTINO, 27, 92, 29, 96, NaoDiversos}, {HORA, 28, 40, 30, 47},
        {LACRE, 28, 96, 30, 100}, {VIAS, 29, 80, 31, 87}, {LOCAL, 32, 25, 0, 0}, {DIA, 32, 77, 34, 94},
        {MES, 32, 95, 34, 106}, {ANO, 32, 126, 34, 135}};
    // EMBARCADOR and D_EMPRESA are cut to 35 characters, and the year has two digits under
    // METODO_C, so 2024 prints as "24" there and in full under any other method.
    static const std::vector<Posicao> guiaVoldrimar = {
        U(NOTAS, 24, 25), {SERIE, 24, 55, 24, 28}, {PESO, 24, 71, 24, 92}, U(QTDE, 24, 92), U(GRAUS, 24, 107),
        {EMBARQUE, 26, 26, 0, 0}, {REMETENTE, 26, 87, 0, 0}, {EMBARCADOR, 28, 87, 0, 0, Sempre, 35},
        {ORIGEM, 28, 27, 0, 0}, U(D_CIDADE, 28, 37, ComD), U(ROTULO, 27, 26), U(CONSIG_DIVERSOS, 27, 90, Diversos),
        U(CONSIG, 27, 87, NaoDiversos), U(D_EMPRESA, 28, 103, ComD, 35), U(TRANSPORTE, 29, 26),
        U(DEST_DIVERSOS, 29, 87, Diversos), U(DESTINO, 29, 87, NaoDiversos), {HORA, 30, 30, 30, 50},
        U(LACRE, 30, 87), {VIAS, 31, 56, 31, 60}, {LOCAL, 34, 23, 0, 0}, {DIA, 34, 70, 34, 75},
        {MES, 34, 93, 34, 95}, {ANO, 34, 117, 34, 120, Sempre, 0, true}};
    // Serves both the certificate and the guide of this layout. There are no PESO and QTDE rows,
    // so the totals do not appear in this block.
    static const std::vector<Posicao> pemborath = {
        U(NOTAS, 38, 25), U(SERIE, 38, 83), U(GRAUS, 38, 135), U(EMBARQUE, 41, 34), U(REMETENTE, 41, 101),
        U(EMBARCADOR, 43, 100), U(ORIGEM, 43, 41, SemD), U(CONSIG_DIVERSOS, 42, 103, Diversos),
        U(CONSIG, 42, 103, NaoDiversos), U(D_SIF, 43, 41, ComD), U(D_EMPRESA, 43, 41, ComD), U(TRANSPORTE, 44, 33),
        U(DEST_DIVERSOS, 44, 98, Diversos), U(DESTINO, 44, 98, NaoDiversos), U(HORA, 45, 48), U(LACRE, 46, 30),
        U(VIAS, 47, 99), U(LOCAL, 51, 68), U(DIA, 51, 114), U(MES, 51, 125), U(ANO, 51, 151)};
    // ImprimeTotais never reads the METODO_C columns for this layout or for Pemborath, so both
    // tables use U rows, whose two positions are equal.
    static const std::vector<Posicao> quarnesta = {
        U(NOTAS, 24, 25), U(SERIE, 24, 55), U(PESO, 24, 71), U(QTDE, 24, 89), U(GRAUS, 24, 107),
        U(EMBARQUE, 27, 28), U(REMETENTE, 27, 88), U(EMBARCADOR, 29, 90), U(ORIGEM, 29, 36),
        U(D_CIDADE, 29, 37, ComD), U(D_EMPRESA, 29, 103, ComD), U(ROTULO, 28, 26),
        U(CONSIG_DIVERSOS, 28, 90, Diversos), U(CONSIG, 28, 90, NaoDiversos), U(D_SIF, 29, 47, ComD),
        U(D_EMPRESA, 29, 103, ComD), U(TRANSPORTE, 30, 39, ComD), U(TRANSPORTE, 30, 27, SemD),
        U(DEST_DIVERSOS, 30, 87, Diversos), U(DESTINO, 30, 87, NaoDiversos), U(HORA, 31, 38), U(LACRE, 31, 89),
        U(VIAS, 32, 78), U(LOCAL, 35, 28), U(DIA, 35, 73), U(MES, 35, 96), U(ANO, 35, 121)};
    switch (layout) {
        case CertWensil: return certWensil;
        case GuiaWensil: return guiaWensil;
        case GuiaWensilVoldrimar: return guiaVoldrimar;
        case Pemborath: return pemborath;
        default: return quarnesta;
    }
}

}  // namespace

TModeloImpressoraRD ModeloImpressoraRD(const std::string& NomeImpressora) {
    using M = TModeloImpressoraRD;
    // The order of the table decides, not the place of the key in the name. "Epson Stylus"
    // contains both EPSON and STYLUS, and as STYLUS comes first the result is Grafico. A more
    // specific key must therefore stand before the general one it should beat.
    static const std::pair<const char*, M> kMapeamento[] = {
        {"GRAFICO", M::Grafico}, {"HP", M::Grafico},       {"DESKJET", M::Grafico}, {"LASERJET", M::Grafico},
        {"INKJET", M::Grafico},  {"STYLUS", M::Grafico},   {"EPL", M::Grafico},     {"USB", M::Grafico},
        {"EPSON", M::Epson},     {"GENERICO", M::Epson},   {"LX-300", M::Epson},    {"LX-810", M::Epson},
        {"FX-2170", M::Epson},   {"FX-1170", M::Epson},    {"LQ-1170", M::Epson},   {"LQ-2170", M::Epson},
        {"OKIDATA", M::Epson},   {"RIMA", M::Rima},        {"EMILIA", M::Rima},     {"PCL", M::HP},
        {"DARUMA", M::Bobina40}, {"SIGTRON", M::Bobina40}, {"SWEDA", M::Bobina40},  {"BEMATECH", M::Bobina40},
    };
    // The keys are compared with the upper-cased name, so a key added to the table must be written
    // in upper case to match.
    const std::string nome = AnsiUpperCase(NomeImpressora);
    for (const auto& [chave, modelo] : kMapeamento)
        if (nome.find(chave) != std::string::npos) return modelo;
    // A plain port name such as "LPT1" contains no key and ends here.
    return M::Epson;
}

// Registering a name again replaces its routine, and removing a name that was not registered does
// nothing.
void RegistraRotinaCertificado(const std::string& Nome, TRotinaCertificado Rotina) {
    if (Rotina) Rotinas()[Nome] = Rotina;
    else Rotinas().erase(Nome);
}

// Uses find because the index operator would insert a null entry for every unknown name asked for.
TRotinaCertificado RotinaCertificado(const std::string& Nome) {
    auto it = Rotinas().find(Nome);
    return it == Rotinas().end() ? nullptr : it->second;
}

// Builds the controls, the queries and the printer component in code, but opens no dataset: the
// company and the invoice are assigned to the object only after construction, and FormShow reads
// them.
TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(TComponent* AOwner)
    : TF_Print_Form(AOwner) {
    SetName("F_Rel_Nota_Avulsa_Certificado_Inspecao");
    SetCaption("Parâmetros de Impressão do Certificado / Guia");

    rgTipoDocumento = NovoComponente<TRadioGroup>(this, this, "rgTipoDocumento");
    rgTipoDocumento->SetCaption("Tipo Documento");
    rgTipoDocumento->SetColumns(2);
    // The order of these two entries is a contract: B_VisualizaClick takes index 0 as the guide
    // and the other as the certificate.
    rgTipoDocumento->Items()->Add("Guia Trânsito");
    rgTipoDocumento->Items()->Add("Certificado Sanitário");

    // Makes a label and edit pair tied together by the focus control. The edit is the return value
    // and the label comes back through the reference l.
    auto campo = [this](const char* rotulo, const char* nomeRotulo, const char* nome, const char* texto,
                        bool maiusculas, TLabel*& l) {
        l = NovoComponente<TLabel>(this, this, nomeRotulo);
        l->SetCaption(rotulo);
        TEdit* e = NovoComponente<TEdit>(this, this, nome);
        e->SetText(texto);
        if (maiusculas) e->SetCharCase(ecUpperCase);
        l->SetFocusControl(e);
        return e;
    };
    TLabel* semRotulo = nullptr;
    edSerie = campo("Série", "Label1", "edSerie", "1", false, Label1);
    // The two edits print as one text joined by a blank, so the initial values give "0 GRAUS".
    edGrau1 = campo("Graus", "Label2", "edGrau1", "0", false, Label2);
    edGrau2 = campo("", "Label3", "edGrau2", "GRAUS", false, Label3);
    edVias = campo("Vias", "Label4", "edVias", "", false, Label4);
    Label5 = NovoComponente<TLabel>(this, this, "Label5");
    Label5->SetCaption("Hora Lacre");
    AdrockDateTimeEdit3 = NovoComponente<TDateTimePicker>(this, this, "AdrockDateTimeEdit3");
    AdrockDateTimeEdit3->SetKind(dtkTime);
    // In this format language nn stands for minutes, as mm is the month.
    AdrockDateTimeEdit3->SetFormat("hh:nn");
    edNumeroLacre = campo("Número Lacre", "Label6", "edNumeroLacre", "", false, Label6);
    edtEstabelecimentoOrigem =
        campo("Estabelecimento de Origem", "Label7", "edtEstabelecimentoOrigem", "", true, Label7);
    edMeioTransporte = campo("Meio Transporte", "Label8", "edMeioTransporte", "", true, Label8);
    edPlaca = campo("Placa", "Label9", "edPlaca", "", true, semRotulo);
    Memo1 = NovoComponente<TMemo>(this, this, "Memo1");
    Memo1->Font()->SetName("Courier New");
    auto* rotuloMemo = NovoComponente<TLabel>(this, this, "LabelObservacoes");
    rotuloMemo->SetCaption("Observações");
    rotuloMemo->SetFocusControl(Memo1);
    EdtSif = campo("SIF", "LblSIF", "EdtSif", "", false, LblSIF);

    // The NVL defaults (series 1, degrees 0, 3 copies) apply only to null columns of an existing
    // row. A company without a row keeps the texts given to the edits above.
    Q_Parametro_Impressao = Consulta(
        this, "Q_Parametro_Impressao",
        "SELECT /*PRG 6005*/ NVL(SERIE_CERTIFICADO, 1) SERIE, NVL(GRAUS_CERTIFICADO, 0) GRAUS, "
        "NVL(VIAS_CERTIFICADO, 3) VIAS, INFORMAR_NUMERO_SIF FROM KODRU_VEN.PARAMETROS "
        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Verifica_Imprime_Dados = Consulta(this, "Q_Verifica_Imprime_Dados",
                                        "SELECT IMPRIME_DADOS_CERTIFICADO, CODIGO_EMPRESA FROM KODRU_VEN.PARAMETROS "
                                        "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_Relatorio = Consulta(this, "Q_Relatorio", ConsultaRelatorio(false));
    // Carries the alternative SQL text only: B_VisualizaClick copies it into Q_Relatorio, so
    // DS_Relatorio and the totals methods keep reading one dataset.
    Q_RelatorioWensil = Consulta(this, "Q_RelatorioWensil", ConsultaRelatorio(true));
    DS_Relatorio = NovoComponente<TDataSource>(this, nullptr, "DS_Relatorio");
    DS_Relatorio->SetDataSet(Q_Relatorio);

    // Starting geometry of the printer: 44 lines by 142 columns, 6 lines per inch, 17 cpp.
    // Geometria changes it before each job, and its zero entries fall back on what is set here
    // until a job has altered it.
    RDprint1 = NovoComponente<TRDprint>(this, nullptr, "RDprint1");
    RDprint1->PortaComunicacao = "LPT1";
    RDprint1->UsaGerenciadorImpr = true;
    RDprint1->Copias = 1;
    RDprint1->TamanhoQteLinhas = 44;
    RDprint1->TamanhoQteColunas = 142;
    RDprint1->TamanhoQteLPP = TLinhasPorPolegada::Seis;
    RDprint1->FonteTamanhoPadrao = TFonteTamanho::S17cpp;
    RDprint1->OpcoesPreview.Preview = false;
    RDprint1->Titulo = "Certificado / Guia";
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow(TObject* Sender) {
    TF_Print_Form::FormShow(Sender);
    // Each query is closed before its parameter changes, so showing the dialog again reads the
    // current company afresh.
    for (TQuery* q : {Q_Verifica_Imprime_Dados, Q_Parametro_Impressao}) {
        q->Close();
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
        q->Open();
    }
    TQuery* p = Q_Parametro_Impressao;
    if (!p->IsEmpty()) {
        edSerie->SetText(p->FieldByName("SERIE")->AsString());
        edGrau1->SetText(p->FieldByName("GRAUS")->AsString());
        // The format ",0" groups thousands, so the edit may hold a separator; ImprimeTotais strips
        // the point again before it converts the text to a number.
        edVias->SetText(FormatFloat(",0", p->FieldByName("VIAS")->AsFloat()));
    }
    bool sif = !p->IsEmpty() && p->FieldByName("INFORMAR_NUMERO_SIF")->AsInteger() == 1;
    // The text is cleared even when the field stays hidden, because the ORIGEM item prints EdtSif
    // whether it is visible or not.
    EdtSif->SetText("");
    EdtSif->SetVisible(sif);
    LblSIF->SetVisible(sif);
    if (sif) EdtSif->SetText(VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "SIF", "CODIGO_EMPRESA", "", EmpresaAtual())));
    // Only this query is closed. Q_Verifica_Imprime_Dados stays open because DadosEmpresa reads it
    // at print time.
    p->Close();
}

// Answers false before FormShow has opened the query and for a company without a parameter row, so
// company data prints only on an explicit 1.
bool TF_Rel_Nota_Avulsa_Certificado_Inspecao::DadosEmpresa() const {
    TQuery* q = Q_Verifica_Imprime_Dados;
    return q->Active() && !q->IsEmpty() && q->FieldByName("IMPRIME_DADOS_CERTIFICADO")->AsInteger() == 1;
}

// Handles both buttons, as B_ImprimeClick forwards here with its own Sender. The steps are ordered
// so that every check that can stop the print runs before the job is opened.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(TObject* Sender) {
    int tipo = rgTipoDocumento->ItemIndex();
    if (tipo < 0) {
        MessageDlg("Informe o tipo de Documento para imprimir!", mtInformation, {mbOK});
        return;
    }
    std::string guia = Trim(VarToStr(ValorConfiguracao("imprime_guia_transito")));
    std::string certificado = Trim(VarToStr(ValorConfiguracao("imprime_certificado_inspecao")));
    // The setting for the guide decides this, whichever document type was picked. The swap comes
    // before the parameter is bound and the query opened, so the new text is the one executed.
    // That text has no DATA_EMISSAO column, which the Quarnesta totals need.
    if (guia == "ex_impressao_guia_transito_kestrune") Q_Relatorio->SQL.Assign(Q_RelatorioWensil->SQL);
    Q_Relatorio->Close();
    Q_Relatorio->ParamByName("NOTA_SAIDA")->SetAsFloat(SequencialNotaSaida);
    Q_Relatorio->Open();
    // Abort raises a silent exception, so the handler ends here with no job opened and no second
    // message.
    if (Q_Relatorio->IsEmpty()) {
        MessageDlg("Não há produtos para imprimir!", mtError, {mbOK});
        Abort();
    }
    // The same path previews or prints; only the button that sent the click makes the difference.
    RDprint1->OpcoesPreview.Preview = Sender == B_Visualiza;
    // Must precede Abrir, as it sets the page size for the job. It can also abort, when it has to
    // look up the edibility of the products and finds none.
    Geometria(tipo == 0, tipo == 0 ? guia : certificado);
    // An output already set on the component is kept, so the ini file is consulted only while
    // there is none.
    if (RDprint1->Saida().empty()) RDprint1->SetSaida(SaidaImpressao(SequencialNotaSaida));
    const std::string& saida = RDprint1->Saida();
    // The rfind call with position 0 tests for a prefix. "cups:HP_LaserJet" gives the name
    // "HP_LaserJet" and so Grafico; any other output is judged by the port name instead.
    ModeloImpressora = ModeloImpressoraRD(saida.rfind("cups:", 0) == 0 ? saida.substr(5) : RDprint1->PortaComunicacao);
    RDprint1->Abrir();
    // The job is closed on both paths, and the exception travels on after the close. An
    // unregistered routine does not arrive here, since ExecutaRotina reports it itself and returns
    // normally.
    try {
        if (tipo == 0) ExecutaImpressaoGuiaTransito();
        else ExecutaImpressaoCertificado();
    } catch (...) {
        RDprint1->Fechar();
        throw;
    }
    RDprint1->Fechar();
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::Geometria(bool guia, const std::string& rotina) {
    TRDprint* rd = RDprint1;
    // Applies only the non-zero values. For the line pitch, 8 selects eight lines per inch and
    // every other non-zero value six.
    auto aplica = [rd](int linhas, int colunas, int lpp, int cpp) {
        if (linhas) rd->TamanhoQteLinhas = linhas;
        if (colunas) rd->TamanhoQteColunas = colunas;
        if (lpp) rd->TamanhoQteLPP = lpp == 8 ? TLinhasPorPolegada::Oito : TLinhasPorPolegada::Seis;
        if (cpp) rd->FonteTamanhoPadrao = Cpp(cpp);
    };
    if (guia) {
        aplica(44, 136, 0, 0);
        // This guide has two forms, so it has no table row: a COMESTIVEL value of 0 gives 44 by
        // 136 at 6 lines per inch, and any other value gives 63 by 140 at 8. The value stays in
        // layout_comestivel for the layout routine to read.
        if (rotina == "ex_impressao_guia_transito_xandoril") {
            layout_comestivel = VerificaProdutoComestivelNaoComestivel();
            if (layout_comestivel == 0) aplica(44, 136, 6, 17);
            else aplica(63, 140, 8, 17);
            return;
        }
        // Here the value is only stored for the routine; the page size still comes from the table.
        if (rotina == "ex_impressao_guia_transito_morvatek") layout_comestivel = VerificaProdutoComestivelNaoComestivel();
    }
    // The two tables differ in length, so the search runs over a pointer range rather than over
    // one array type.
    const TGeometria* ini = guia ? std::begin(kGuias) : std::begin(kCertificados);
    const TGeometria* fim = guia ? std::end(kGuias) : std::end(kCertificados);
    for (const TGeometria* g = ini; g != fim; ++g)
        for (const char* n : g->nomes)
            if (n && rotina == n) return aplica(g->linhas, g->colunas, g->lpp, g->cpp);
    // A certificate routine without a row gets 44 lines and keeps the rest. An unlisted guide
    // already has its base from above.
    if (!guia) aplica(44, 0, 0, 0);
}

// Resolves the routine name at every call, so a changed setting or a new registration takes effect
// on the next print.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaRotina(const std::string& Configuracao,
                                                            const std::string& MensagemErro) {
    try {
        std::string nome = Trim(VarToStr(ValorConfiguracao(Configuracao)));
        TRotinaCertificado rotina = nome.empty() ? nullptr : RotinaCertificado(nome);
        // An empty setting and an unregistered name end alike: the throw only jumps to the handler
        // below, which shows MensagemErro and not this text. Other exceptions raised by the
        // routine are not caught here and reach B_VisualizaClick, which closes the job.
        if (!rotina) throw ErroCarregandoDll("erro tratado");
        TF_Rel_Nota_Avulsa_Certificado_Inspecao* self = this;
        // The routine is handed the global variable; a dialog made by hand lends itself for the call.
        TF_Rel_Nota_Avulsa_Certificado_Inspecao*& ref =
            F_Rel_Nota_Avulsa_Certificado_Inspecao == this ? F_Rel_Nota_Avulsa_Certificado_Inspecao : self;
        rotina(ref);
    } catch (const ErroCarregandoDll&) {
        MessageDlg(MensagemErro, mtError, {mbOK});
    }
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoGuiaTransito() {
    ExecutaRotina("imprime_guia_transito", "Não foi possível executar a impressão da(s) guia(s) de transito!");
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ExecutaImpressaoCertificado() {
    ExecutaRotina("imprime_certificado_inspecao", "Não foi possível executar a impressão do(s) certificado(s) sanitário!");
}

// The caller must have filled Consignatario_Ini and Destino_Ini first. The final values are
// refreshed on every call, but ImprimeDiversos is decided once and stays until ChecouDiversos is
// cleared.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaDiversos() {
    Consignatario_Fim = Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    Destino_Fim = Q_Relatorio->FieldByName("DESTINO")->AsString();
    if (ChecouDiversos) return;
    // Both must differ. Consignees "A" and "B" with the one destination "X" give false, and the
    // block then prints the consignee and destination instead of DIVERSOS.
    ImprimeDiversos = Consignatario_Ini != Consignatario_Fim && Destino_Ini != Destino_Fim;
    ChecouDiversos = true;
}

// Replaces characters one for one, so the length is unchanged: a CR and LF pair becomes two
// blanks, not one.
std::string TF_Rel_Nota_Avulsa_Certificado_Inspecao::RemoveChar(const std::string& Texto) {
    std::string r = Texto;
    for (char& c : r)
        if (c == '\r' || c == '\n') c = ' ';
    return r;
}

// Takes the invoice by its number, NotaSaida, unlike the report query, which goes by the
// sequential key. The join to the product table is an inner one, so items without a product record
// do not count, and an invoice made only of those ends in the abort.
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel() {
    // The query has no owner; the smart pointer frees it on return and also when Abort throws.
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "SELECT /*PRG#8939*/ DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL FROM KODRU_MAT.NOTA_SAIDA NOTA, "
        "KODRU_MAT.ITEM_NOTA_SERVICO ITEM, KODRU_VEN.PRODUTO PROD "
        "WHERE ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA AND PROD.CODIGO_PRODUTO = ITEM.CODIGO_PRODUTO "
        "AND NOTA.NOTA_SAIDA = :NOTA_SAIDA");
    q->ParamByName("NOTA_SAIDA")->SetAsFloat(NotaSaida);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Não há produtos para imprimir!", mtError, {mbOK});
        Abort();
    }
    return q->FieldByName("COMESTIVEL")->AsInteger();
}

// These wrappers give the layout routines a public name for each form, while the layout numbers
// stay private to this source file.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitario() { ImprimeTotais(CertWensil); }
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoWensil() { ImprimeTotais(GuiaWensil); }
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoWensilVoldrimar() {
    ImprimeTotais(GuiaWensilVoldrimar);
}
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisCertificadoSanitarioPemborath() { ImprimeTotais(Pemborath); }
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoPemborath() { ImprimeTotais(Pemborath); }
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotaisGuiaTransitoQuarnesta() { ImprimeTotais(GuiaQuarnesta); }

// Needs the job open, Q_Relatorio on a row, and the totals, Consignatario_Ini and ImprimeDiversos
// already settled by the layout routine, since it prints them as they stand.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::ImprimeTotais(int layout) {
    // For the two layouts named first the setting is not even read, and their single set of
    // positions is used.
    bool metodoC = layout != Pemborath && layout != GuiaQuarnesta &&
                   Trim(VarToStr(ValorConfiguracao("calculo_faturamento"))) == "METODO_C";
    bool d = DadosEmpresa();
    // The name becomes part of the ini key, so the three Wensil layouts share one SIF entry,
    // sif_wensil.
    const char* nomeLayout = layout == Pemborath ? "pemborath" : layout == GuiaQuarnesta ? "quarnesta" : "wensil";
    std::string sif = SifPlanta(nomeLayout);
    // The Quarnesta guide is dated with the invoice's emission date and the others with the
    // current day. Day, month and year items all derive from this one value.
    TDateTime data = layout == GuiaQuarnesta ? Q_Relatorio->FieldByName("DATA_EMISSAO")->AsDateTime() : Date();
    int ano, mes, dia;
    DecodeDate(data, ano, mes, dia);
    auto campo = [this](const char* c) { return Q_Relatorio->FieldByName(c)->AsString(); };

    for (const Posicao& p : Posicoes(layout)) {
        int linha = metodoC ? p.lm : p.lo, coluna = metodoC ? p.cm : p.co;
        // A zero line marks an item the form does not have under the current method.
        if (!linha) continue;
        // Drops rows whose condition does not hold. With company data off and ImprimeDiversos on,
        // for example, SemD and Diversos rows remain, and ComD and NaoDiversos rows are skipped.
        if ((p.quando == ComD && !d) || (p.quando == SemD && d) || (p.quando == Diversos && !ImprimeDiversos) ||
            (p.quando == NaoDiversos && ImprimeDiversos))
            continue;
        std::string texto;
        bool normal = false;
        switch (p.item) {
            case NOTAS: texto = campo("NOTAS"); break;
            case SERIE: texto = edSerie->Text(); break;
            case PESO: texto = AlinhaDireita(FormatFloat(",0.000", Total_Peso), 15); break;
            case QTDE: texto = AlinhaDireita(FormatFloat(",0.00", Total_Quantidade), 10); break;
            case GRAUS: texto = edGrau1->Text() + " " + edGrau2->Text(); break;
            case EMBARQUE: texto = campo("PONTO_EMBARQUE"); break;
            case REMETENTE: texto = campo("REMETENTE"); break;
            case EMBARCADOR: texto = campo("EMBARCADOR"); break;
            case ORIGEM:
                // Only the Quarnesta guide lets the typed establishment override the one from the
                // query; a blank entry falls back to the query's value followed by the SIF number.
                texto = layout == GuiaQuarnesta && !Trim(edtEstabelecimentoOrigem->Text()).empty()
                            ? edtEstabelecimentoOrigem->Text()
                            : campo("ESTABELECIMENTO_ORIGEM") + "- S.I.F " + EdtSif->Text();
                break;
            case D_CIDADE: texto = CidadeEmpresa; break;
            case D_EMPRESA: texto = NomeEmpresa; break;
            case ROTULO: texto = layout == GuiaQuarnesta ? "QUARNESTA - S.I.F.: " + sif : "WENSIL"; break;
            case CONSIG_DIVERSOS:
            case DEST_DIVERSOS: texto = "DIVERSOS"; break;
            case CONSIG: texto = Consignatario_Ini; break;
            case D_SIF: texto = "S.I.F. " + sif; break;
            // With company data on, the typed transport gets the road prefix; the tables often
            // move it to another column in that case.
            case TRANSPORTE: texto = d ? "Rodoviário - " + edMeioTransporte->Text() : edMeioTransporte->Text(); break;
            case DESTINO: texto = campo("DESTINO"); break;
            case HORA: texto = TimeToStr(AdrockDateTimeEdit3->Time()); break;
            case LACRE: texto = edNumeroLacre->Text(); break;
            // Removes the grouping point before converting: "3" prints as "03", "1.200" as "1200",
            // and an empty or unreadable text as "00".
            case VIAS: texto = FormatFloat("00", StrToFloatDef(StringReplace(edVias->Text(), ".", "", rfReplaceAll), 0)); break;
            // The place and the date parts are flagged normal and print in the normal font, while
            // all other items use the condensed one.
            case LOCAL: texto = AlinhaDireita(campo("CIDADE"), 24) + ","; normal = true; break;
            case DIA: texto = FormatDateTime("dd", data); normal = true; break;
            case MES: texto = NomeMes(mes); normal = true; break;
            case ANO: texto = FormatDateTime(p.anoCurto && metodoC ? "yy" : "yyyy", data); normal = true; break;
        }
        // Copy counts from 1, so this keeps the first corte characters; 0 leaves the text whole.
        if (p.corte) texto = Copy(texto, 1, p.corte);
        if (normal) RDprint1->ImpF(linha, Col + coluna, texto, {TFonte::normal});
        else RDprint1->ImpF(linha, Col + coluna, texto, {TFonte::comp17});
    }
}

// Moves the caller's dataset from the first row to the end and does not restore its position. An
// empty selection shows no dialog.
void ImprimeCertificadosSelecao(TDataSet& Q_NFeSelecionada) {
    Q_NFeSelecionada.First();
    while (!Q_NFeSelecionada.Eof()) {
        F_Rel_Nota_Avulsa_Certificado_Inspecao = new TF_Rel_Nota_Avulsa_Certificado_Inspecao(Application);
        // Application is passed as owner, but this pointer frees each dialog at the end of its own
        // turn, and also if something below throws.
        std::unique_ptr<TF_Rel_Nota_Avulsa_Certificado_Inspecao, TComponentFree> f(F_Rel_Nota_Avulsa_Certificado_Inspecao);
        f->SequencialNotaSaida = Q_NFeSelecionada.FieldByName("sequencial_nota")->AsFloat();
        f->CodigoEmpresa = Q_NFeSelecionada.FieldByName("codigo_empresa")->AsFloat();
        // The selection carries only the key, so the invoice number is looked up; a result that is
        // not a number becomes 0.
        f->NotaSaida = StrToFloatDef(VarToStr(BuscaValor("KODRU_MAT.NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA",
                                                          "", Variant(f->SequencialNotaSaida))),
                                     0);
        // FindField returns null for a missing column where FieldByName would raise an error, so
        // these two columns are optional and the two read above are required.
        if (TField* c = Q_NFeSelecionada.FindField("CIDADE")) f->CidadeEmpresa = c->AsString();
        if (TField* n = Q_NFeSelecionada.FindField("NOME_EMPRESA")) f->NomeEmpresa = n->AsString();
        // Every field above must be set by now, because showing the dialog triggers FormShow,
        // which queries by CodigoEmpresa.
        f->ShowModal();
        // Frees the dialog before the global is cleared and the next row is read, so there is at
        // most one dialog of this loop at a time.
        f.reset();
        F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;
        Q_NFeSelecionada.Next();
    }
}
