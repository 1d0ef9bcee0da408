// Loading the bound document into the import form: header, issuer, titles, referenced documents.
#include <cmath>
#include <memory>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

using namespace vs::xml_import;

namespace {

// Valor is the position in Textos: with the five supplier natures, 2 gives "Fabricante". A code
// below 0 or past the last text, such as 5 there, returns Atual, so the caller keeps the
// description it already held.
std::string Descricao(int Valor, std::initializer_list<const char*> Textos, const std::string& Atual) {
    if (Valor < 0 || Valor >= static_cast<int>(Textos.size())) return Atual;
    return *(Textos.begin() + Valor);
}

// For RxMemoryData the reopening also fires the AfterOpen handler that LigaEventosItens attaches.
void Reabre(TDataSet* d) {
    d->Close();
    d->Open();
}

// Cuts by fixed position: "07/03/2024" gives year 2024 from offset 6, month 3 from offset 3 and
// day 7 from offset 0. The text must have that full length, because substr throws when it starts
// past the end. This is why callers that use DataEmissao test it against "//" first.
TDateTime DataTexto(const std::string& ddmmaaaa) {
    // "dd/mm/yyyy" as written by DataXMLParaTexto
    return EncodeDate(StrToInt(ddmmaaaa.substr(6, 4)), StrToInt(ddmmaaaa.substr(3, 2)), StrToInt(ddmmaaaa.substr(0, 2)));
}

}  // namespace

// The steps depend on their order. The reset comes before any read, the issuer before the titles,
// because the title rows copy codFornec and NomeEmitente, and DataEmissao before both the date
// field and the CT-e titles. Confere is set on the last line, so an exception or Abort on the way
// leaves without reaching it.
void TQuadroImportacaoXml::CarregaCabecalhoDocumento() {
    // 1. Reset
    Q_FormatoST->Close();
    Q_FormatoST->Open();
    edt_CategoriaEntrada->SetEditValue(Variant::Null());
    DataEmissao.clear();
    edt_DataEmi->SetEditValue(Variant::Null());
    // Any nEspecie other than "NFE" is handled as a CT-e from here on. The branches below, and
    // later ValidaSentidoCFOP and the F3 key, go by vTipoDocumentoXML.
    vTipoDocumentoXML = nEspecie == "NFE" ? "NFe" : "CTe";
    const bool nfe = vTipoDocumentoXML == "NFe";
    cxGrid1->SetHeight(nfe ? 262 : 210);
    pTituloPagar->SetVisible(!nfe);
    q_CategoriaEntrada->Close();
    Q_Almoxarifado->Close();
    for (TDataSet* d : std::initializer_list<TDataSet*>{RxMemoryData, RxMDistribuicaoCusto, RxMemoryOrdemCompra,
                                                        RxMemoryBO, RxMemoryOcAnimais})
        Reabre(d);
    MapeamentoCompleto = false;
    Q_ParametrosMateriais->Close();
    Q_ParametrosMateriais->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    Q_ParametrosMateriais->Open();
    // Title numbering restarts with each document. LancaDuplicatas and NovoTituloCTe both take
    // Sequencial from this counter and advance it.
    ContadorTitulo = 1;

    // 2. Header
    IXMLNodePtr raiz = XMLDocument1->Active() ? XMLDocument1->DocumentElement() : IXMLNodePtr();
    // An inactive XMLDocument1 was turned into an empty node above, so an unbound document and one
    // without a root both stop here. The reset has already been done by then, so the form stays
    // emptied.
    if (!raiz) throw Exception("Documento XML não vinculado.");
    IXMLNodePtr inf = nfe ? Caminho(raiz, "NFe/infNFe") : Caminho(raiz, "CTe/infCte");
    auto T = [&](const char* caminho) { return TextoEm(inf, caminho); };
    // inf is empty when the root lacks the expected path; the Id then becomes an empty string
    // instead of a call through an empty node.
    std::string id = inf ? inf->GetAttribute("Id") : std::string();
    if (nfe) {
        // The NF-e key keeps the Id exactly as the attribute has it, letters in front included,
        // unlike the CT-e key below.
        ChaveAcessoNFe = id;
        DataEmissao = DataXMLParaTexto(DataEmissaoXML(inf));
        NumeroNota = T("ide/nNF");
        Serie = T("ide/serie");
        Especie = T("ide/mod");
        DespesasAcessorias = T("total/ICMSTot/vOutro");
        ValorTotal = T("total/ICMSTot/vNF");
        Descontos = T("total/ICMSTot/vDesc");
        TotalProdutos = T("total/ICMSTot/vProd");
        ValorIPINota = T("total/ICMSTot/vIPI");
        ValorFrete = T("total/ICMSTot/vFrete");
        SubstituicaoICMS = T("total/ICMSTot/vST");
        Valor_FCP_ST = T("total/ICMSTot/vFCPST");
        Valor_FCP_ST_RET = T("total/ICMSTot/vFCPSTRet");
    } else {
        // An Id of 47 characters is the three letters "CTe" followed by the 44 digits of the
        // access key, so substr(3) leaves the digits. An Id of any other length is kept whole.
        ChaveAcessoNFe = id.size() == 47 ? id.substr(3) : id;
        DataEmissao = DataXMLParaTexto(T("ide/dhEmi"));
        NumeroNota = T("ide/nCT");
        Serie = T("ide/serie");
        // 57 is the fiscal model of the CT-e, written as a constant here, while the NF-e branch
        // reads its model from ide/mod.
        Especie = "57";
        // The totals with no counterpart read from the CT-e are set to the text "0", which also
        // overwrites what a previously loaded NF-e left in these members.
        DespesasAcessorias = "0";
        ValorTotal = T("vPrest/vTPrest");
        Descontos = "0";
        TotalProdutos = "0";
        valorServico = T("vPrest/vTPrest");
        ValorIPINota = "0";
        Imp.ValorIPI = "0";
        ValorFrete = "0";
        SubstituicaoICMS = "0";
        Valor_FCP_ST = "0";
        Valor_FCP_ST_RET = "0";
        cMunicipioOrigem = T("ide/cMunIni");
        cMunicipioDestino = T("ide/cMunFim");
        UFIni = T("ide/UFIni");
        UFFim = T("ide/UFFim");
    }
    btnPreview->SetVisible(nfe);
    grpDocReferenciados->SetVisible(!nfe);

    // 3. Issuer
    {
        // The outer joins let an entity without a supplier or client row still be found, with
        // supplier code and nature 0. In the client classification Simples Nacional is tested
        // first: an entity that is both Simples Nacional and final consumer gets 2, a final
        // consumer alone gets 1, any other 0.
        std::string sql =
            "SELECT E.ID_ENTIDADE, E.NOME, E.UF, E.CODIGO_ENTIDADE, NVL(F.CODIGO_FORNECEDOR, 0) CODIGO_FORNECEDOR, "
            "NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO, "
            "CASE WHEN NVL(E.SIMPLES_NACIONAL, 0) = 1 THEN 2 WHEN NVL(C.CONSUMIDOR_FINAL, 0) = 1 THEN 1 ELSE 0 END "
            "ENQUADRAMENTO_CLIENTE, "
            "CASE WHEN NVL(E.SIMPLES_NACIONAL, 0) = 1 THEN 2 ELSE 0 END ENQUADRAMENTO_FORNECEDOR "
            "FROM KODRU_VEN.ENTIDADE E, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C "
            "WHERE F.ID_ENTIDADE(+) = E.ID_ENTIDADE AND C.ID_ENTIDADE(+) = E.ID_ENTIDADE AND ";
        // A supplier code already known takes precedence over the issuer's CNPJ. That filter is on
        // F without the outer mark, so on this path the entity must have a supplier row.
        sql += codigo_fornecedor != 0 ? "F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR" : "E.CPF_CNPJ = :CNPJ";
        // The query has no owner, so the smart pointer is what frees it, also when the exception
        // or the Abort below leaves the block.
        std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        if (codigo_fornecedor != 0)
            q->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(codigo_fornecedor);
        else
            q->ParamByName("CNPJ")->SetAsString(CNPJEmitente);
        q->Open();
        if (q->IsEmpty()) {
            // A multiple CT-e import gets an exception with the text, so no box halts the run.
            // Otherwise the user sees the box, and Abort unwinds the load without a second
            // message.
            if (vImportacaoMultiCTe) throw Exception("Entidade não cadastrada");
            Application->MessageBox("Entidade não cadastrada", "Importação XML", MB_ICONINFORMATION);
            Abort();
        }
        codFornec = q->FieldByName("CODIGO_FORNECEDOR")->AsFloat();
        // The code found replaces the one searched with. RxMemoryDataNotaRemessaValidate later
        // filters the outgoing notes by it. It is 0 for an entity that is not a supplier.
        codigo_fornecedor = codFornec;
        codFornecNf = codFornec;
        IdEntidade = q->FieldByName("ID_ENTIDADE")->AsFloat();
        UF = q->FieldByName("UF")->AsString();
        NomeEmitente = q->FieldByName("NOME")->AsString();
        L_Remetente->SetCaption(NomeEmitente);
        NaturezaEstabelecimento = static_cast<int>(q->FieldByName("NATUREZA_ESTABELECIMENTO")->AsInteger());
        NaturezaEstabelecimentoDescricao =
            Descricao(NaturezaEstabelecimento, {"Nulo", "Distribuidor", "Fabricante", "Operador Logístico", "Importador"},
                      NaturezaEstabelecimentoDescricao);
        EnquadramentoCliente = static_cast<int>(q->FieldByName("ENQUADRAMENTO_CLIENTE")->AsInteger());
        EnquadramentoClienteDescricao =
            Descricao(EnquadramentoCliente, {"Nulo", "Consumidor", "Simples Nacional"}, EnquadramentoClienteDescricao);
        EnquadramentoFornecedor = static_cast<int>(q->FieldByName("ENQUADRAMENTO_FORNECEDOR")->AsInteger());
        EnquadramentoFornecedorDescricao = Descricao(EnquadramentoFornecedor, {"Nulo", "Consumidor", "Simples Nacional"},
                                                     EnquadramentoFornecedorDescricao);
    }

    // 4. Issue date
    if (DataEmissao != "//") {
        // A date read from the XML is shown locked. When DataEmissao is "//", meaning no date, the
        // field set to null in the reset is enabled for the user to fill in.
        edt_DataEmi->SetDate(DataTexto(DataEmissao));
        edt_DataEmi->SetEnabled(false);
    } else {
        edt_DataEmi->SetEnabled(true);
    }

    // 5. Company's state, header labels
    UfDestinatario = VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", Variant(CodigoEmpresa)));
    L_Documento->SetCaption(NumeroNota);
    L_Valor->SetCaption(ValorTotal);

    // 6. Weights and transport
    if (nfe) {
        // Cleared first because a document without a vol group skips the block below and would
        // otherwise keep the previous weights.
        PesoBruto.clear(), EspVol.clear(), PesoLiquido.clear();
        // The figures come from the last vol group and are not added up: groups with pesoB 10 and
        // 15 give 15.
        if (IXMLNodePtr vol = UltimoFilho(Caminho(inf, "transp"), "vol")) {
            PesoBruto = TextoEm(vol, "pesoB");
            EspVol = TextoEm(vol, "esp");
            PesoLiquido = TextoEm(vol, "pesoL");
        }
        PlacaTransporte = T("transp/veicTransp/placa");
        UFTransportadora = T("transp/transporta/UF");
    } else {
        PesoBruto = EspVol = PesoLiquido = "0";
        PlacaTransporte.clear();
        UFTransportadora.clear();
    }

    // 7. Titles
    CarregaTitulos(inf, nfe);

    // 8. Referenced documents of a CT-e
    if (!nfe) CarregaDocumentosReferenciados(inf);

    // 9. Finish
    RxMemoryData->SortOnFields("ProdutoPara");
    Confere = true;
}

// Shows the fill-in notice while the entry date is null or the entry category is missing. Empty or
// non-numeric category text counts as 0, the same as no category. The tax columns are then locked
// or released according to vImpostoEntradaAutomatico.
void TQuadroImportacaoXml::FimCargaRegrasImposto() {
    double categoria = 0;
    TryStrToFloat(VarToStr(edt_CategoriaEntrada->EditValue()), categoria);
    lbPreenchimento->SetVisible(VarIsNull(edt_Data->EditValue()) || categoria == 0);
    HabilitaDesabilitaColunasImpostoAuto();
}

// The installments of a document: the first dup under cobr and every following sibling element
// named dup (text nodes of an indented document in between are skipped). The advances taken
// are subtracted once over the installments in due order, never from each of them.
void TQuadroImportacaoXml::LancaDuplicatas(const IXMLNodePtr& cobr, double Adiantamentos) {
    // Every installment names the same supplier, whose check on each row reads it once.
    TLeituraUnicaCatalogos catalogos;
    IXMLNodePtr dup = PrimeiroFilho(cobr, "dup");
    double restante = Adiantamentos;
    for (; dup; dup = ProximoIrmao(dup, "dup")) {
        std::string vDup = TextoEm(dup, "vDup");
        Variant valor = Variant::Null();
        // An installment without vDup is still listed, with a null value, and takes nothing from
        // the advance.
        if (!vDup.empty()) {
            double v = ValorXML(vDup);
            // With advances of 150 and two installments of 100, the first absorbs 100 and is
            // skipped, restante drops to 50, and the second is posted with 50.
            double abate = std::min(restante, v);
            restante -= abate;
            v = ArredondaCasas(v - abate, 2);
            // The second test matters: an installment that is zero by itself, with no advance
            // applied, is still posted. A skipped one uses up no Sequencial, since the counter
            // advances further down.
            if (v <= 0 && abate > 0) continue;  // wholly paid by the advance
            valor = Variant(v);
        }
        RxMTitulos->Append();
        RxMTitulos->FieldByName("Valor")->SetValue(valor);
        RxMTitulos->FieldByName("NumeroDuplicata")->SetAsString(Corta(TextoEm(dup, "nDup"), 7));
        std::string venc = TextoEm(dup, "dVenc");
        if (!venc.empty()) RxMTitulos->FieldByName("DataVencimento")->SetAsDateTime(DataTexto(DataXMLParaTexto(venc)));
        RxMTitulos->FieldByName("Fornecedor")->SetAsFloat(codFornec);
        RxMTitulos->FieldByName("RazaoSocial")->SetAsString(NomeEmitente);
        RxMTitulos->FieldByName("Sequencial")->SetAsInteger(ContadorTitulo++);
        RxMTitulos->FieldByName("Aprovado")->SetAsInteger(0);
        RxMTitulos->Post();
    }
}

// The CT-e's installments when it has them, each with its due date and value; else its invoice
// (vOrig, or the first component's value) as one title due on the issue date. The older
// generations read the fat's vOrig alone.
void TQuadroImportacaoXml::TitulosDaCobrancaCTe(const IXMLNodePtr& inf, double Adiantamentos) {
    IXMLNodePtr cobr = Caminho(inf, "infCTeNorm/cobr");
    const bool dups = TitulosDasDuplicatasCTe();
    if (dups && PrimeiroFilho(cobr, "dup")) {
        LancaDuplicatas(cobr, Adiantamentos);
        return;
    }
    IXMLNodePtr fat = PrimeiroFilho(cobr, "fat");
    // Without a fat group there is nothing to bill, so no title is created.
    if (!fat) return;
    std::string vComp = TextoEm(PrimeiroFilho(Caminho(inf, "vPrest"), "Comp"), "vComp");
    std::string vOrig = TextoEm(fat, "vOrig");
    // The || binds before the ?:, so vComp is used just when vOrig is empty and
    // TitulosDasDuplicatasCTe() is true. In the other cases vOrig is read, and an empty one counts
    // as zero.
    NovoTituloCTe(ValorXMLOuZero(!vOrig.empty() || !dups ? vOrig : vComp) - Adiantamentos,
                  DataEmissao != "//" ? DataTexto(DataEmissao) : TDateTime(0), 0);
}

// Adds one title for the whole CT-e or for one automatic installment. There is no nDup in either
// case, so the title carries the CT-e's own number. A Vencimento of 0 means no due date and leaves
// the field unset.
void TQuadroImportacaoXml::NovoTituloCTe(double Valor, TDateTime Vencimento, int Aprovado) {
    RxMTitulos->Append();
    RxMTitulos->FieldByName("Valor")->SetAsFloat(Valor);
    RxMTitulos->FieldByName("NumeroDuplicata")->SetAsString(Corta(NumeroNota, 7));
    if (Vencimento != 0) RxMTitulos->FieldByName("DataVencimento")->SetAsDateTime(Vencimento);
    RxMTitulos->FieldByName("Fornecedor")->SetAsFloat(codFornec);
    RxMTitulos->FieldByName("RazaoSocial")->SetAsString(NomeEmitente);
    RxMTitulos->FieldByName("Sequencial")->SetAsInteger(ContadorTitulo++);
    RxMTitulos->FieldByName("Aprovado")->SetAsInteger(Aprovado);
    RxMTitulos->Post();
}

// Chooses between two sources of titles. If the first row found for this supplier and entry
// category asks for automatic freight titles, the installments come from that registered plan.
// Otherwise they come from the document's own billing group.
void TQuadroImportacaoXml::CarregaTitulosCTe(const IXMLNodePtr& inf, double Adiantamentos) {
    Q_VerificaTransportadora->Close();
    Q_VerificaTransportadora->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(codFornec);
    double categoria = 0;
    TryStrToFloat(VarToStr(edt_CategoriaEntrada->EditValue()), categoria);
    Q_VerificaTransportadora->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
    Q_VerificaTransportadora->Open();
    // Enabled again on each load, because a previous automatic document may have left both buttons
    // disabled.
    sbInserirTitulo->SetEnabled(true);
    sbExcluirTitulo->SetEnabled(true);
    TDateTime emissao = DataEmissao != "//" ? DataTexto(DataEmissao) : TDateTime(0);
    bool automatico = !Q_VerificaTransportadora->IsEmpty() &&
                      Q_VerificaTransportadora->FieldByName("GERA_TITULO_FRETE_AUTO")->AsInteger() == 1;
    if (!automatico) {
        TitulosDaCobrancaCTe(inf, Adiantamentos);
        return;
    }
    // Titles generated from the plan may not be inserted or deleted by hand.
    sbInserirTitulo->SetEnabled(false);
    sbExcluirTitulo->SetEnabled(false);
    double base = ValorXMLOuZero(ValorTotal) - Adiantamentos;
    double soma = 0;
    for (Q_VerificaTransportadora->First(); !Q_VerificaTransportadora->Eof(); Q_VerificaTransportadora->Next()) {
        std::string criterio = Q_VerificaTransportadora->FieldByName("CRITERIO_APROVACAO_PARCELAS")->AsString();
        int numero = static_cast<int>(Q_VerificaTransportadora->FieldByName("NUMERO")->AsInteger());
        int ultima = static_cast<int>(Q_VerificaTransportadora->FieldByName("ULTIMA_PARCELA")->AsInteger());
        double valor;
        // With criterion "S" the last installment takes what is left instead of its percentage, so
        // the parts add up to base. For base 1000 and three parts of 33.33%, the first two are
        // 333.30 and the last is 1000 - 666.60 = 333.40. This needs the query to return the last
        // installment after the others, as soma holds just the rows already read.
        if (criterio != "S" || numero != ultima) {
            valor = SimpleRoundTo(Q_VerificaTransportadora->FieldByName("PERCENTUAL")->AsFloat() * base / 100.0, -2);
            soma += valor;
        } else {
            valor = ArredondaCasas(base - soma, 2);
        }
        // An installment that comes to zero or less creates no title. Aprovado is 1 just for the
        // first of several installments under criterion "S"; a single installment, or another
        // criterion, starts at 0.
        if (valor > 0)
            NovoTituloCTe(valor, emissao + Q_VerificaTransportadora->FieldByName("DIAS_VENCIMENTO")->AsFloat(),
                          criterio == "S" && numero == 1 && ultima > 1 ? 1 : 0);
    }
}
