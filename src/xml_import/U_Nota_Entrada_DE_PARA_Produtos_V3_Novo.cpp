// The third generation's own rules (NF-e 4.00, CT-e 3.00 and 4.00): its opening, the load of
// its titles and referenced documents, its readers and look-ups, the mapping of its items, the
// item grid's field rules, its purchase orders and their cost lines, the category exit.
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

using namespace importacao_xml;
using namespace importacao_xml::sql;
using namespace vs::xml_import;

// Loads titles and referenced documents from the XML, maps its items into the grid, checks what is
// entered there and builds cost lines from purchase orders. ExecutaWS has to come first, because
// the item readers go through the binding it makes. The first confirmed category then triggers the
// mapping, in which Imp and IdClassificacaoFiscal carry the current item from step to step.
// lidosMapeamento, when present, is a cache the mapping fills and the CFOP check uses.
// vImpostoEntradaAutomatico chooses between entry-tax rules and category mappings, and
// vImportacaoMultiCTe suppresses the questions about advances and turns several message boxes into
// exceptions.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo* F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(TComponent* AOwner)
    : TQuadroImportacaoXml(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo");
    SetCaption("Importação de XML CTe 3.00 e NFe 4.00");
    // The newest form takes the global without a test, so while two are alive the older one cannot
    // be reached through it.
    F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = this;
}

TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo() {
    // Only the form the global points to clears it; destroying an older one leaves the newer one
    // registered.
    if (F_Nota_Entrada_DE_PARA_Produtos_V3_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExecutaWS(const std::string& sEspecie) {
    // The binding works on the parsed tree, so the document has to be active before anything is
    // read from it.
    XMLDocument1->SetActive(true);
    // Returns the first text unless it is empty. It is used for parties identified by CNPJ or by
    // CPF: an empty CNPJ gives way to the CPF.
    auto texto = [](std::string a, const std::string& b) { return a.empty() ? b : a; };
    // The comparison is exact and case-sensitive: "NFE" takes the NF-e path, and any other text,
    // "NFe" included, is read as a CT-e.
    if (sEspecie != "NFE") {
        LeDocumentoCTe200();
    } else {
        DocXML = procNFe_v400::GetnfeProc400(XMLDocument1);
        auto inf = DocXML->Get_NFe()->Get_InfNFe();
        ChecaItensNFe();
        CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
        CNPJEmitente = texto(inf->Get_Emit()->Get_CNPJ(), inf->Get_Emit()->Get_CPF());
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CarregaDadosNotaFiscal() {
    CarregaCabecalhoDocumento();
    FimCargaRegrasImposto();
}

// The titles of the load: the issuer's open advances the user takes, then the document's
// installments less what the advances pay.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CarregaTitulos(const IXMLNodePtr& inf, bool nfe) {
    // Closing and reopening empties the in-memory table, so loading a second document does not add
    // to the titles of the first.
    RxMTitulos->Close();
    RxMTitulos->Open();
    // The related documents are emptied here too, so rows put there by
    // CarregaDocumentosReferenciados survive only if it runs after this method.
    RxMemoryDocRelacionados->Close();
    RxMemoryDocRelacionados->Open();
    // List 1 gathers the keys of the advances taken. It is cleared before the search, so a choice
    // made for an earlier document does not count here.
    LimpaClausulaIn(1);
    Q_Titulo_Adiantamento->Close();
    Q_Titulo_Adiantamento->ParamByName("CNPJ")->SetAsString(CNPJEmitente);
    Q_Titulo_Adiantamento->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    Q_Titulo_Adiantamento->Open();
    // The document's total as written ("1500.5" is 1500.50).
    nValotTotalNF = ValorXMLOuZero(ValorTotal);

    int adiantamentos = Q_Titulo_Adiantamento->RecordCount();
    // In a batch neither question is asked and no advance is taken. One advance is offered
    // directly; two or more lead to the selection.
    if (adiantamentos == 1 && !vImportacaoMultiCTe) {
        if (Application->MessageBox("Foi localizado um título de adiantamento lançado para esse fornecedor. Deseja "
                                    "adicionar esse título na Nota Entrada?",
                                    "Confirmação", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            double aberto = Q_Titulo_Adiantamento->FieldByName("VALOR_ABERTO")->AsFloat();
            RxMTitulos->Append();
            // An advance pays at most the document's total: 1200 open against a total of 1000
            // gives a title of 1000, while 300 open gives 300.
            RxMTitulos->FieldByName("Valor")->SetAsFloat(aberto > nValotTotalNF ? nValotTotalNF : aberto);
            RxMTitulos->FieldByName("NumeroDuplicata")
                ->SetAsString(Corta(Q_Titulo_Adiantamento->FieldByName("NUMERO_TITULO")->AsString(), 7));
            RxMTitulos->FieldByName("DataVencimento")->SetValue(Q_Titulo_Adiantamento->FieldByName("DATA_VENCIMENTO")->Value());
            RxMTitulos->FieldByName("Fornecedor")->SetAsFloat(codFornec);
            RxMTitulos->FieldByName("RazaoSocial")->SetAsString(NomeEmitente);
            double seq = Q_Titulo_Adiantamento->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsFloat();
            // The advance's key goes into both columns and, after the post, into list 1, which
            // ties the row to the existing title.
            RxMTitulos->FieldByName("Sequencial")->SetAsFloat(seq);
            RxMTitulos->FieldByName("SequencialTitulo")->SetAsFloat(seq);
            RxMTitulos->FieldByName("Aprovado")
                ->SetAsInteger(Q_Titulo_Adiantamento->FieldByName("SITUACAO_APROVACAO")->AsInteger());
            // This mark is what the sum below looks for; without it the advance would not reduce
            // the installments.
            RxMTitulos->FieldByName("Adiantamento")->SetAsInteger(1);
            RxMTitulos->Post();
            InsereClausulaIn(1, Variant(seq));
        }
    } else if (adiantamentos >= 2 && !vImportacaoMultiCTe) {
        if (Application->MessageBox("Foram localizados adiantamentos lançados para esse fornecedor. Deseja selecionar os "
                                    "títulos para adicionar na Nota Entrada?",
                                    "Confirmação", MB_YESNO | MB_ICONQUESTION) == IDYES)
            SelecionaTitulosAdiantamento();
    }

    // Summed from the rows and not from the answers above, so advances added by
    // SelecionaTitulosAdiantamento are counted in the same way.
    double totalAdiantamentos = 0;
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next())
        if (RxMTitulos->FieldByName("Adiantamento")->AsInteger() == 1)
            totalAdiantamentos += RxMTitulos->FieldByName("Valor")->AsFloat();

    // With a total of 1000 and advances of 400 the installments are launched and told of the 400;
    // with advances of 1000 nothing is left and none are launched. A total of 0 cannot be
    // compared, so the installments are launched then as well.
    if (nValotTotalNF == 0 || nValotTotalNF > totalAdiantamentos) {
        if (nfe)
            LancaDuplicatas(Caminho(inf, "cobr"), totalAdiantamentos);
        else
            CarregaTitulosCTe(inf, totalAdiantamentos);
    }
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::DataEmissaoXML(const IXMLNodePtr& infNFe) {
    return TextoEm(infNFe, "ide/dhEmi");
}

IXMLNodePtr TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::NoDocumentosReferenciados(const IXMLNodePtr& infCte) {
    return Caminho(infCte, "infCTeNorm/infDoc");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CarregaDocumentosReferenciados(const IXMLNodePtr& inf) {
    // The list is rebuilt from nothing, so repeating the load does not double the rows.
    RxMemoryDocRelacionados->Close();
    RxMemoryDocRelacionados->Open();
    // Adds one row per access key whether or not the document is known. A known one brings its
    // data from the database; for an unknown one the row is built from the digits of the key
    // itself.
    auto adiciona = [&](const std::string& chave, const char* especie) {
        Q_BuscaNotaEntradaSaida->Close();
        Q_BuscaNotaEntradaSaida->ParamByName("CHAVE")->SetAsString(chave);
        Q_BuscaNotaEntradaSaida->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
        Q_BuscaNotaEntradaSaida->Open();
        TDataSet* d = RxMemoryDocRelacionados;
        d->Append();
        d->FieldByName("chaveacesso")->SetAsString(chave);
        if (!Q_BuscaNotaEntradaSaida->IsEmpty()) {
            TDataSet* q = Q_BuscaNotaEntradaSaida;
            d->FieldByName("DataEmissao")->SetAsString(q->FieldByName("DATA_EMISSAO")->AsString());
            d->FieldByName("serie")->SetAsString(q->FieldByName("SERIE")->AsString());
            d->FieldByName("Nota")->SetValue(q->FieldByName("DOCUMENTO")->Value());
            d->FieldByName("Mod")->SetAsString(q->FieldByName("CODIGO_MODELO_DOCUMENTO")->AsString());
            d->FieldByName("Valor")->SetAsString(q->FieldByName("VALOR_TOTAL")->AsString());
            d->FieldByName("especie")->SetAsString(q->FieldByName("ESPECIE")->AsString());
            d->FieldByName("sequencial_nota")->SetValue(q->FieldByName("SEQUENCIAL_NOTA")->Value());
            d->FieldByName("tipo_doc")->SetAsString(q->FieldByName("TIPO_DOC")->AsString());
            d->FieldByName("situacao")->SetAsString(q->FieldByName("SITUACAO")->AsString());
            d->FieldByName("NotaNaoEncontrada")->SetAsInteger(0);
        } else {
            // Positions count from 0 in the 44-digit key: the model is at 20 and 21, the series at
            // 22 to 24, the number at 25 to 33. substr throws when it starts past the end, so a
            // short key yields an empty part instead.
            auto parte = [&](std::size_t pos, std::size_t n) {
                return pos < chave.size() ? chave.substr(pos, n) : std::string();
            };
            d->FieldByName("NotaNaoEncontrada")->SetAsInteger(1);
            d->FieldByName("serie")->SetAsString(parte(22, 3));
            double nota = 0;
            // Going through a number drops the leading zeros: "000001234" becomes 1234. A part
            // that is no number leaves Nota unset and does not stop the load.
            if (TryStrToFloat(parte(25, 9), nota)) d->FieldByName("Nota")->SetAsFloat(nota);
            d->FieldByName("Mod")->SetAsString(parte(20, 2));
            // The species comes from the caller, which knows in which element the key stood, and
            // is not derived from the model digits.
            d->FieldByName("especie")->SetAsString(especie);
            // Key 0 goes together with NotaNaoEncontrada 1: the row names a document that has no
            // entry to point to.
            d->FieldByName("sequencial_nota")->SetAsFloat(0);
            d->FieldByName("tipo_doc")->SetAsString("Não Encon.");
            d->FieldByName("situacao")->SetAsString("");
        }
        d->Post();
    };
    for (IXMLNodePtr n = PrimeiroFilho(NoDocumentosReferenciados(inf), "infNFe"); n; n = ProximoIrmao(n, "infNFe"))
        adiciona(TextoEm(n, "chave"), "NFe");
    // A complementary CT-e names the one it completes in infCteComp, which stands beside
    // infCTeNorm; that is why the search starts at infCte and reads chCTe.
    for (IXMLNodePtr n = PrimeiroFilho(inf, "infCteComp"); n; n = ProximoIrmao(n, "infCteComp"))
        adiciona(TextoEm(n, "chCTe"), "CTe");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataCfopParaValidate(TField* Sender) {
    // With Confere off the handler does nothing, so codes can be set without a query or a refusal.
    if (!Confere) return;
    const std::string cfop = Sender->AsString();
    std::string sql;
    // Has to run before the test below, which reads ExisteRegraNFE and SQLRegraCFOPNFE;
    // PesquisaCfopRegra keeps the same order.
    MontaRegraCfop();
    if (vTipoDocumentoXML == "NFe" && ExisteRegraNFE) {
        // The rule's own SQL is wrapped as a subquery, so the check accepts the codes that
        // PesquisaCfopRegra offers. The rule has to name its code column "Código" for this to
        // work.
        sql = "SELECT * FROM (" + SQLRegraCFOPNFE + ") WHERE \"Código\" = :CFOP";
    } else {
        // Only this check asks for the supplier's state.
        const std::string ufFornecedor = VarToStr(BuscaValor("KODRU_MAT.FORNECEDOR", "UF", "CGC", "", Variant(CNPJEmitente)));
        sql = "SELECT CODIGO_NATUREZA_OPERACAO FROM KODRU_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E' "
              "AND CODIGO_NATUREZA_OPERACAO = :CFOP";
        // Equal states ask for nature 'DE', different ones for 'FE': a supplier in SP and a
        // recipient in MG get 'FE'. A supplier without a state differs from a filled
        // UfDestinatario and so falls under 'FE'. The interstate permission together with an
        // existing exception drops the condition altogether.
        if (!(vPermiteTrasporteInterestadual == 1 && ExisteExcecaoUfCfop()))
            sql += ufFornecedor == UfDestinatario ? " AND TIPO_NATUREZA = 'DE'" : " AND TIPO_NATUREZA = 'FE'";
    }
    auto existe = [&] {
        // Only runs when called, so a code already in the cache costs no query.
        TComando q(sql);
        q->ParamByName("CFOP")->SetAsString(cfop);
        q->Open();
        return !q->IsEmpty();
    };
    bool valido;
    if (lidosMapeamento) {
        // The key joins the SQL and the code, because one CFOP may be valid under one condition
        // and refused under another. Negative answers are stored too, so a refused code is not
        // queried again.
        auto it = lidosMapeamento->cfops.find(sql + '\n' + cfop);
        if (it == lidosMapeamento->cfops.end()) it = lidosMapeamento->cfops.emplace(sql + '\n' + cfop, existe()).first;
        valido = it->second;
    } else {
        valido = existe();
    }
    // An empty code passes even though the query finds nothing for it, which lets the column be
    // cleared. ValidaSentidoCFOP is called first, so a refusal it raises takes precedence over the
    // general message.
    if (!valido && !cfop.empty()) {
        ValidaSentidoCFOP(cfop);
        Recusa("CFOP Inválido, ou não cadastrado!\r\nCFOP: " + cfop, MB_ICONWARNING);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataIcmsParaValidate(TField* Sender) {
    // Clearing the column is allowed; a filled code has to exist in the table of situations.
    if (!Confere || Sender->AsString().empty()) return;
    Variant v = ColunaSituacao("KODRU_FIS.SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_SITUACAO_TRIBUTARIA",
                               "", Sender->AsString());
    if (VarIsNull(v)) {
        // A batch has nobody to answer a message box, so it gets an exception with the text.
        // Otherwise the box informs the user, and Abort, an exception shown without a message,
        // keeps the code out of the field.
        if (vImportacaoMultiCTe) throw Exception("ICMS inválido.");
        Application->MessageBox("ICMS inválido.", "ICMS", MB_ICONINFORMATION);
        Abort();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataIpiParaValidate(TField* Sender) {
    if (!Confere || Sender->AsString().empty()) return;
    // The condition limits the search to operation 'E', so a code that exists only for another
    // operation is refused like an unknown one.
    Variant v = ColunaSituacao("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI", "CODIGO_SITUACAO_IPI",
                               "OPERACAO = 'E'", Sender->AsString());
    if (VarIsNull(v)) {
        if (vImportacaoMultiCTe) throw Exception("IPI inválido.");
        Application->MessageBox("IPI inválido.", "IPI", MB_ICONINFORMATION);
        Abort();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataIpiParaChange(TField* Sender) {
    if (!Confere) return;
    const std::string codigo = Sender->AsString();
    Variant tipo = ColunaSituacao("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_TIPO_TRIBUTACAO", "CODIGO_SITUACAO_IPI",
                                  "OPERACAO = 'E'", codigo);
    // An empty type has two causes: the code does not exist, or its row has no type. The second
    // search asks for the code itself and tells them apart, so only a missing code raises the
    // exception.
    if (!codigo.empty() && VarIsNull(tipo) &&
        VarIsNull(ColunaSituacao("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI", "CODIGO_SITUACAO_IPI", "CODIGO_SITUACAO_IPI",
                                 "OPERACAO = 'E'", codigo)))
        throw Exception("IPI inválido.");
    if (vTipoDocumentoXML == "NFe") {
        // For an NF-e the rate column is locked whatever the situation is, and the rate in the row
        // is left alone.
        cxGrid1DBBandedTableViewALIQIPI->Options.Editing = false;
        return;
    }
    // Type 1 alone opens the rate for typing. An empty code or a row without a type gives an empty
    // text, so it counts as untaxed: the rate becomes 0 and the column is locked.
    bool tributado = VarToStr(tipo) == "1";
    if (!tributado) RxMemoryData->FieldByName("AliquotaIPI")->SetAsFloat(0);
    cxGrid1DBBandedTableViewALIQIPI->Options.Editing = tributado;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMemoryDataCofinsParaValidate(TField* Sender) {
    if (!Confere || Sender->AsString().empty()) return;
    const std::string codigo = Sender->AsString();
    // tipo, PIS non-cumulative and cumulative, COFINS non-cumulative and cumulative
    const std::vector<Variant> r = LinhaCatalogo(
        "KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
        "SELECT CODIGO_TIPO_TRIBUTACAO, ALIQ_PIS_NAO_CUMULATIVO, ALIQ_PIS_CUMULATIVO, "
        "ALIQ_COFINS_NAO_CUMULATIVO, ALIQ_COFINS_CUMULATIVO FROM KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS "
        "WHERE OPERACAO = 'E' AND CODIGO_SITUACAO_PIS_COFINS = :CODIGO",
        codigo, [&](TQuery& q) { q.ParamByName("CODIGO")->SetAsString(codigo); });
    // Fewer than the five selected columns means that the code has no row for operation 'E', and
    // the indexes used below would not exist.
    if (r.size() < 5) {
        if (vImportacaoMultiCTe) throw Exception("PIS/Cofins inválido.");
        Application->MessageBox("PIS/Cofins inválido.", "PIS/Cofins", MB_ICONINFORMATION);
        Abort();
    }
    const bool tipo1 = VarToStr(r[0]) == "1";
    // The non-cumulative rate has preference, then the cumulative one: an empty first rate with 3
    // in the second gives 3. With both empty, type 1 yields null and other types yield 0.
    auto taxa = [&](std::size_t naoCumulativo, std::size_t cumulativo) -> Variant {
        if (!VarIsNullOrEmpty(r[naoCumulativo])) return r[naoCumulativo];
        if (!VarIsNullOrEmpty(r[cumulativo])) return r[cumulativo];
        return tipo1 ? Variant::Null() : Variant(0.0);
    };
    TDataSet* d = RxMemoryData;
    auto aplica = [&](const Variant& a, const char* campoAliq, const char* campoBase) {
        // A null rate leaves the row's rate and base as they are, while a rate of 0 does overwrite
        // the old rate.
        if (VarIsNullOrEmpty(a)) return;
        d->FieldByName(campoAliq)->SetValue(a);
        // A base already present is kept. With no base and a positive rate the net value takes its
        // place: rate 1.65 on a net value of 500 sets the base to 500. The tax amount itself is
        // not computed here.
        if (d->FieldByName(campoBase)->AsFloat() == 0 && a.AsFloat() > 0)
            d->FieldByName(campoBase)->SetAsFloat(d->FieldByName("ProdutoValorLiquido")->AsFloat());
    };
    aplica(taxa(1, 2), "AliquotaPis", "BaseCalculoPIS");
    aplica(taxa(3, 4), "AliquotaCofins", "BaseCalculoCofins");
}

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MontaPesquisa(int Tipo) { return PesquisaPadrao(Tipo); }

// Returns the rule's SQL for an NF-e with a rule and an empty text otherwise. MontaRegraCfop comes
// first because both values tested in the return depend on it.
std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::PesquisaCfopRegra() {
    MontaRegraCfop();
    return vTipoDocumentoXML == "NFe" && ExisteRegraNFE ? SQLRegraCFOPNFE : std::string();
}

// The same condition that lifts the state restriction in RxMemoryDataCfopParaValidate. The two
// have to change together, or the look-up would offer codes that the check refuses.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::PesquisaCfopExcecaoUf() {
    return vPermiteTrasporteInterestadual == 1 && ExisteExcecaoUfCfop();
}

// Does not return: it raises the prefix, a carriage return and the warning, or the error text when
// there is no warning.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso,
                                                                const std::string& Erro) {
    throw Exception(Prefixo + "\r" + (Aviso.empty() ? Erro : Aviso));
}

// The whole CT-e becomes one row named "FRETE" that carries vTPrest. The separate components of
// the service are not read, so the row's value is the document's total.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MapeiaItemCTe(double categoria) {
    TDataSet* d = RxMemoryData;
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "CTe/infCte");
    const std::string vTPrest = TextoEm(inf, "vPrest/vTPrest");
    QuantidadeItensDocumento = 1;
    d->Append();
    d->FieldByName("ProdutoDe")->SetAsString("");
    d->FieldByName("id_item")->SetAsInteger(0);
    d->FieldByName("ProdutoDescricao")->SetAsString("FRETE");
    ValorNaColuna(vTPrest, "ProdutoUnitario");
    ValorNaColuna(vTPrest, "ProdutoValor");
    // Net equals gross here, as the discount and the expenses of this row are set to 0 at the end.
    d->FieldByName("ProdutoValorLiquido")->SetAsFloat(d->FieldByName("ProdutoValor")->AsFloat());

    Q_BuscaParametroImport->Close();
    Q_BuscaParametroImport->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
    // Searched under the same fixed text that ProdutoDescricao receives, so one parameter per
    // category answers for the freight row.
    Q_BuscaParametroImport->ParamByName("DESCRICAO")->SetAsString("FRETE");
    Q_BuscaParametroImport->Open();
    TDataSet* p = Q_BuscaParametroImport;
    const std::string cfopDe = TextoEm(inf, "ide/CFOP");
    // Both branches call this before they map Imp.CstICMS; mapped earlier, the category would be
    // asked for the situation of whatever was read last.
    auto icms = [&] {
        LeImpostosCTe(Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
    };
    if (!p->IsEmpty()) {
        IdClassificacaoFiscal = static_cast<int>(p->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger());
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        d->FieldByName("UnidadeMedida")->SetAsString(p->FieldByName("UNIDADE_MEDIDA")->AsString());
        AtribuiProduto(p->FieldByName("CODIGO_MATERIAL")->AsString());
        // Comes after AtribuiProduto, so the parameter's own description is what stays in the row.
        d->FieldByName("DescricaoProdutoPara")->SetAsString(Corta(p->FieldByName("MATERIAL_DESCRICAO_DE")->AsString(), 60));
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        bool temCfop = false, temIcms = false;
        std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, categoria, &temCfop);
        icms();
        std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, categoria, &temIcms);
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(true, true, true);
            btnVisualizaRegrasImpostos->SetVisible(true);
        } else {
            SituacoesDoParametroCte(p);
            d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
            // Follows SituacoesDoParametroCte on purpose: a mapping of the category wins, and
            // without one the column keeps its content. CfopPara above is blanked instead when
            // nothing is mapped.
            if (temIcms) d->FieldByName("IcmsPara")->SetAsString(icmsPara);
            // The parameter gives the rate; the base and value are the carrier's own, without
            // them the item would carry a rate with no tax while the cost deducts it.
            ValorNaColuna(Imp.BaseICMS, "BaseCalculoIcms");
            ValorNaColuna(Imp.ValorICMS, "ValorIcms");
            btnVisualizaRegrasImpostos->SetVisible(false);
        }
    } else {
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        // There is no product here to bring a classification, and the member would otherwise keep
        // the one of an earlier item.
        IdClassificacaoFiscal = 0;
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        bool temCfop = false, temIcms = false, temIpi = false;
        std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, categoria, &temCfop);
        icms();
        std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, categoria, &temIcms);
        d->FieldByName("IpiDe")->SetAsString(Imp.CstIPI);
        std::string ipiPara = DeParaCategoria(Q_IPIPara, CodigoSituacao(Imp.CstIPI), categoria, &temIpi);
        // Joins the found flag and the text into one optional, so the called method can tell "no
        // mapping" from a mapping to an empty code.
        auto achado = [](bool tem, const std::string& v) { return tem ? std::optional<std::string>(v) : std::nullopt; };
        ImpostosComponenteSemParametro(vImpostoEntradaAutomatico, achado(temCfop, cfopPara), achado(temIcms, icmsPara),
                                       achado(temIpi, ipiPara));
    }
    // Covers the case that a call above left the row in browse state; the columns below can be
    // written only in edit or insert state.
    if (d->State() == dsBrowse) d->Edit();
    for (const char* c : {"ValorFrete", "DescontoItem", "DespesasAcessorias"}) d->FieldByName(c)->SetAsFloat(0);
    d->FieldByName("UnidadeMedida")->SetAsString("");
    d->Post();
}

// Indice is the position among the det elements counted from 0, not nItem, and has to follow the
// order of ItensNFe, whose index the mapping passes. DocXML has to be bound, so ExecutaWS must
// have taken its NF-e path.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    LeICMSNFe(imposto->Get_ICMS(), T);
    LeIPINFe(imposto->Get_IPI(), T);
    LeCOFINSNFe(imposto->Get_COFINS(), T);
    LePISNFe(imposto->Get_PIS(), T);
}

// Fills the ICMS texts alone; the IPI, PIS and COFINS texts of T stay as the caller left them.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeImpostosCTe(TTextosImpostoItem& T) {
    vs::xml_import::LeICMSCTe(DocXMLCTe->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), T);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MapeiaItensNFe(double categoria) {
    TDataSet* d = RxMemoryData;
    const std::vector<IXMLNodePtr> itens = ItensNFe();
    // The category's mappings of a code, read once per code: the items of a document share a
    // few CFOPs and situations, and nothing writes the mappings while they are read.
    std::map<std::pair<TQuery*, std::string>, std::pair<bool, std::string>> deParaLidos;
    // The query is part of the key because the same code text may occur for CFOP, ICMS and IPI
    // with different targets. A code without a mapping is stored as well, with its flag false, so
    // it is not searched again.
    auto dePara = [&](TQuery* q, const std::string& de, bool* achou) {
        auto it = deParaLidos.find({q, de});
        if (it == deParaLidos.end()) {
            bool tem = false;
            std::string para = DeParaCategoria(q, de, categoria, &tem);
            it = deParaLidos.emplace(std::pair{q, de}, std::pair{tem, std::move(para)}).first;
        }
        *achou = it->second.first;
        return it->second.second;
    };
    // The PIS/COFINS mapping brings default rates besides the code, so it needs a cache of its own
    // and does not go through dePara.
    struct TPisCofinsPara {
        bool achou = false;
        double aliquotaPis = 0, aliquotaCofins = 0;
        std::string para;
    };
    std::map<std::string, TPisCofinsPara> pisCofinsLidos;
    // The supplier's learned products for every code of the document, in one statement.
    struct TAprendido {
        int classificacao = 0;
        // Kept because the search of the last entry in step 6 asks by supplier as well as by
        // material.
        double fornecedor = 0;
        std::string material;
    };
    std::map<std::string, TAprendido> aprendidos;
    // The product element of every item, its children walked once for the dozen values read of
    // them (the reads below create nothing under it).
    std::vector<TFilhosXML> produtos;
    produtos.reserve(itens.size());
    // Built in the order of itens, so produtos[i] and itens[i] are the same item; the main loop
    // relies on that.
    for (const IXMLNodePtr& det : itens) produtos.emplace_back(PrimeiroFilho(det, "prod"));
    // What the product's columns read of each learned material, with its learned codes.
    std::map<double, TLidosMapeamento::TMaterial> materiaisLidos;
    {
        importacao_xml::sql::TValores codigos;
        std::set<std::string> vistos;
        for (const TFilhosXML& prod : produtos) {
            const std::string codigo = prod.TextoEm("cProd");
            // Empty codes are skipped and repeated ones bound once: the codes A, B, A give C1 = A
            // and C2 = B.
            if (!codigo.empty() && vistos.insert(codigo).second)
                codigos.push_back({"C" + std::to_string(codigos.size() + 1), Variant(codigo)});
        }
        if (!codigos.empty()) {
            // Taken before the company and the CNPJ join the list, because the SQL is built for
            // the number of codes alone. Two codes give n = 2 and four bound values.
            const int n = static_cast<int>(codigos.size());
            codigos.push_back({"E", Variant(CodigoEmpresa)});
            codigos.push_back({"CNPJ", Variant(CNPJEmitente)});
            importacao_xml::sql::TConsulta q(SQL_MateriaisFornecedor(n), codigos);
            // The fields are resolved once before the loop, which spares a search by name for each
            // column of each row. They belong to q and are valid only while it lives.
            TField* codigo = q->Fields[0];
            TField* material = q->FieldByName("CODIGO_MATERIAL");
            TField* fornecedor = q->FieldByName("CODIGO_FORNECEDOR");
            TField* classificacao = q->FieldByName("ID_CLASSIFICACAO_FISCAL");
            TField* aplicacao = q->FieldByName("APLICACAO_DIRETA");
            TField* nome = q->FieldByName("NOME_MATERIAL");
            TField* unidade = q->FieldByName("CODIGO_UNIDADE_MEDIDA");
            TField* situacao = q->FieldByName("SITUACAO");
            TField* direta = q->FieldByName("DIRETA");
            TField* almoxarifado = q->FieldByName("ALMOXARIFADO");
            TField* empresa = q->FieldByName("CODIGO_EMPRESA");
            TField* proprio = q->FieldByName("PROPRIO");
            for (q->First(); !q->Eof(); q->Next()) {
                // emplace does not replace an entry, so when a code returns several rows the first
                // one decides; the order of the query's rows therefore matters.
                aprendidos.emplace(codigo->AsString(), TAprendido{static_cast<int>(classificacao->AsInteger()),
                                                                  fornecedor->AsFloat(), material->AsString()});
                // Without the shared cache the material details have no use, and only the learned
                // product is kept.
                if (!lidosMapeamento) continue;
                auto [m, novo] = materiaisLidos.try_emplace(material->AsFloat());
                // Several supplier codes may lead to one material; the first row met fills its
                // details and later ones are skipped.
                if (!novo) continue;
                TLidosMapeamento::TMaterial& l = m->second;
                l.aplicacao = aplicacao->Value();
                l.nome = nome->AsString();
                l.unidade = unidade->AsString();
                l.disponivel = situacao->AsString() == "D";
                // A row without PROPRIO leaves the destination unassigned, which stays distinct
                // from a destination found with zeros in it.
                if (!proprio->IsNull()) {
                    TDestinoMaterial d;
                    d.achou = true;
                    d.direta = static_cast<int>(direta->AsFloat());
                    d.almoxarifado = almoxarifado->AsFloat();
                    d.empresa = empresa->AsFloat();
                    l.proprio = d;
                }
            }
        }
    }
    // And the conversions of those materials, which the product's columns ask for each item.
    if (lidosMapeamento && !aprendidos.empty()) {
        importacao_xml::sql::TValores materiais;
        std::set<double> vistos;
        for (const auto& [codigo, a] : aprendidos) {
            // Compared as numbers, so "12" and "012" count as one material and bind one parameter.
            const double m = NumeroDe(Variant(a.material));
            if (vistos.insert(m).second) materiais.push_back({"M" + std::to_string(materiais.size() + 1), Variant(m)});
        }
        importacao_xml::sql::TConsulta q(SQL_ConversoesMateriais(static_cast<int>(materiais.size())), materiais);
        TField* material = q->Fields[0];
        TField* unidade = q->Fields[1];
        TField* fator = q->Fields[2];
        for (q->First(); !q->Eof(); q->Next())
            lidosMapeamento->fatores.emplace(std::pair{material->AsFloat(), unidade->AsString()}, fator->AsFloat());
        // Materials without any conversion are noted too, so a factor missing from the cache can
        // be told from one that was not read yet.
        lidosMapeamento->todosFatores.insert(vistos.begin(), vistos.end());
        // The materials of the codes' first rows, as the first rows give them.
        for (double m : vistos)
            if (auto it = materiaisLidos.find(m); it != materiaisLidos.end())
                lidosMapeamento->materiais.emplace(m, std::move(it->second));
        // The same bound list serves a second query, which reads the conversion units per
        // material; emplace adds them without replacing what is there.
        importacao_xml::sql::TConsulta u(SQL_UnidadesConversaoMateriais(static_cast<int>(materiais.size())), materiais);
        for (u->First(); !u->Eof(); u->Next())
            lidosMapeamento->unidadesConversao.emplace(u->Fields[0]->AsFloat(), u->Fields[1]->AsString());
        // Set last, after the details, the factors and the units are stored. If one of these
        // queries raises, the materials are not marked as completely read.
        lidosMapeamento->todosMateriais.insert(vistos.begin(), vistos.end());
    }
    // Returns a reference into the map. That holds because inserting into a std::map does not move
    // its existing elements. A situation without a mapping is stored with achou false and so is
    // queried once.
    auto pisCofinsPara = [&](const std::string& de) -> const TPisCofinsPara& {
        auto it = pisCofinsLidos.find(de);
        if (it != pisCofinsLidos.end()) return it->second;
        Q_PISCofinsPara->Close();
        Q_PISCofinsPara->ParamByName("CODIGO_DE")->SetAsString(de);
        Q_PISCofinsPara->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
        Q_PISCofinsPara->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
        Q_PISCofinsPara->Open();
        TPisCofinsPara r;
        if (!Q_PISCofinsPara->IsEmpty()) {
            r.achou = true;
            r.aliquotaPis = Q_PISCofinsPara->FieldByName("ALIQ_PIS_DEFAULT")->AsFloat();
            r.aliquotaCofins = Q_PISCofinsPara->FieldByName("ALIQ_COFINS_DEFAULT")->AsFloat();
            r.para = Q_PISCofinsPara->FieldByName("CODIGO_ST_PIS_COFINS_PARA")->AsString();
        }
        return pisCofinsLidos.emplace(de, std::move(r)).first->second;
    };
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        const IXMLNodePtr& det = itens[static_cast<std::size_t>(i)];
        const TFilhosXML& prod = produtos[static_cast<std::size_t>(i)];
        auto P = [&](const char* c) { return prod.TextoEm(c); };
        // 1. Supplier values
        d->Append();
        // The grid gets 20 characters, while the learned product is found by the whole cProd.
        CampoLinha("ProdutoDe")->SetAsString(Corta(P("cProd"), 20));
        CampoLinha("ProdutoDescricao")->SetAsString(Corta(P("xProd"), 40));
        CampoLinha("id_item")->SetAsInteger(StrToInt(det->GetAttribute("nItem")));
        ValorNaColuna(P("qCom"), "ProdutoQtde");
        CampoLinha("UnidadeMedida")->SetAsString(Corta(P("uCom"), 20));
        ValorNaColuna(P("vUnCom"), "ProdutoUnitario");
        ValorNaColuna(P("vProd"), "ProdutoValor");
        ValorNaColuna(P("vFrete"), "ValorFrete");
        ValorNaColuna(P("vDesc"), "DescontoItem");
        ValorNaColuna(P("vOutro"), "DespesasAcessorias");
        const std::string cfopDe = P("CFOP");
        CampoLinha("CfopDe")->SetAsString(cfopDe);
        // 2. Net value
        double liquido = CampoLinha("ProdutoValor")->AsFloat();
        double desconto = CampoLinha("DescontoItem")->AsFloat(), despesas = CampoLinha("DespesasAcessorias")->AsFloat();
        // A value of 250 with a discount of 20 and expenses of 5.50 gives 235.50. Freight is not
        // included, and the IPI joins only in step 8.
        if (desconto > 0) liquido -= desconto;
        if (despesas > 0) liquido += despesas;
        CampoLinha("ProdutoValorLiquido")->SetAsFloat(ArredondaCasas(liquido, 2));
        // 3. Company product
        const auto aprendido = aprendidos.find(P("cProd"));
        // Empty codes were never put in the map, so an item without a code always counts as having
        // no product.
        const bool produto = aprendido != aprendidos.end();
        // Declared outside the branch because step 6 needs both for the search of the last entry.
        double fornecedorProduto = 0;
        std::string materialProduto;
        if (produto) {
            IdClassificacaoFiscal = aprendido->second.classificacao;
            fornecedorProduto = aprendido->second.fornecedor;
            materialProduto = aprendido->second.material;
            AtribuiProduto(materialProduto);
        } else {
            // Reset because the member outlives the row; the classification of the previous item
            // would otherwise hold for this one.
            IdClassificacaoFiscal = 0;
            for (const char* c : {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
                CampoLinha(c)->Clear();
        }
        // 4. CFOP
        bool temCfop = false;
        // Besides filling CfopPara, this text is a key of the last-entry search in step 6. With
        // the rules on it is read but not used.
        const std::string cfopPara = dePara(Q_NatOperacao, cfopDe, &temCfop);
        // 5. ICMS
        LeImpostosItemNFe(i, Imp);
        CampoLinha("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        bool temIcms = false;
        // The mapping is asked with the situation as read, while the column above shows it after
        // SemMenosUm.
        const std::string icmsPara = dePara(Q_STIcmsPara, Imp.CstICMS, &temIcms);
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(true, false, false);
            // Called here because step 8, where the other path makes this call, is skipped when
            // the rules fill the taxes.
            ColunasSTRetidoEFCP(true);
        } else {
            CampoLinha("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
            CampoLinha("IcmsPara")->SetAsString(temIcms ? icmsPara : std::string());
        }
        // 6. IPI
        CampoLinha("IpiDe")->SetAsString(SemMenosUm(Imp.CstIPI));
        bool temIpi = false;
        const std::string ipiPara = dePara(Q_IPIPara, CodigoSituacao(Imp.CstIPI), &temIpi);
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(false, true, false);
        } else {
            CampoLinha("IpiPara")->SetAsString(temIpi ? ipiPara : std::string());
            // When the document gives no IPI situation, the last entry of the same supplier,
            // material and target CFOP lends its own, replacing whatever the category mapped for
            // the empty code. Without such an entry the mapped value stays. An item without a
            // known product has no keys for the search.
            if (Imp.CstIPI.empty() && produto) {
                Q_UltimoLancamento->Close();
                Q_UltimoLancamento->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(fornecedorProduto);
                Q_UltimoLancamento->ParamByName("CODIGO_MATERIAL")->SetAsString(materialProduto);
                Q_UltimoLancamento->ParamByName("CODIGO_NATUREZA_OPERACAO")->SetAsString(cfopPara);
                Q_UltimoLancamento->Open();
                if (!Q_UltimoLancamento->IsEmpty())
                    CampoLinha("IpiPara")->SetAsString(Q_UltimoLancamento->FieldByName("SITUACAO_TRIBUTARIA_IPI")->AsString());
            }
        }
        // 7. PIS/COFINS: the column shows the COFINS situation the mapping is read for.
        CampoLinha("CofinsDe")->SetAsString(SemMenosUm(Imp.CstCOFINS));
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(false, false, true);
            btnVisualizaRegrasImpostos->SetVisible(true);
        } else {
            // The document's amounts go in first, because the default rates below read the bases
            // back from these columns.
            ValorNaColuna(Imp.AliquotaCOFINS, "AliquotaCofins");
            ValorNaColuna(Imp.BaseCOFINS, "BaseCalculoCofins");
            ValorNaColuna(Imp.ValorCOFINS, "ValorCofins");
            ValorNaColuna(Imp.AliquotaPIS, "AliquotaPis");
            ValorNaColuna(Imp.BasePIS, "BaseCalculoPIS");
            ValorNaColuna(Imp.ValorPIS, "ValorPIS");
            const TPisCofinsPara& pisCofins = pisCofinsPara(Imp.CstCOFINS);
            if (pisCofins.achou) {
                // A default rate computes its value on the document's base, or the net value.
                auto padrao = [&](double a, const char* campoAliq, const char* campoBase, const char* campoValor) {
                    // A rate of 0 or less means the category sets no default, and the document's
                    // rate, base and value stay untouched.
                    if (a <= 0) return;
                    CampoLinha(campoAliq)->SetAsFloat(a);
                    double base = CampoLinha(campoBase)->AsFloat();
                    // The net value stands in for a missing base; at this point it does not yet
                    // contain the IPI.
                    if (base == 0) base = CampoLinha("ProdutoValorLiquido")->AsFloat();
                    CampoLinha(campoBase)->SetAsFloat(ArredondaCasas(base, 2));
                    // Computed on the base before its rounding: 1.65 on 235.50 is 3.88575, stored
                    // as 3.89.
                    CampoLinha(campoValor)->SetAsFloat(ArredondaCasas(a * base / 100.0, 2));
                    // One item with a default rate is enough to set this for the whole form; the
                    // category exit takes it back when another category is confirmed.
                    permiteAlterarAliqPISCOFINS = true;
                };
                padrao(pisCofins.aliquotaPis, "AliquotaPis", "BaseCalculoPIS", "ValorPIS");
                padrao(pisCofins.aliquotaCofins, "AliquotaCofins", "BaseCalculoCofins", "ValorCofins");
                CampoLinha("CofinsPara")->SetAsString(pisCofins.para);
            } else {
                CampoLinha("CofinsPara")->SetAsString("");
            }
        }
        // 8. Amounts
        if (!vImpostoEntradaAutomatico) {
            ValorNaColuna(Imp.AliquotaICMS, "AliquotaIcms");
            ValorNaColuna(Imp.AliquotaICMSST, "AliquotaIcmsST");
            ValorNaColuna(Imp.AliquotaIPI, "AliquotaIPI");
            ValorNaColuna(Imp.AliquotaICMSReducao, "ReducaoIcms");
            ValorNaColuna(Imp.BaseICMS, "BaseCalculoIcms");
            ValorNaColuna(Imp.BaseICMSST, "BaseCalculoIcmsST");
            ValorNaColuna(Imp.BaseIPI, "BaseCalculoIPI");
            ValorNaColuna(Imp.ValorICMS, "ValorIcms");
            ValorNaColuna(Imp.ValorICMSST, "ValorIcmsST");
            ColunasSTRetidoEFCP(false);
            // The item's IPI joins its net value and a PIS base it has (the document's or the
            // default rate's), whatever rate the base came with.
            if (!Imp.ValorIPI.empty()) {
                // Comes after step 7 on purpose, so the default rates were computed on the net
                // value without IPI. With an IPI of 10 a net value of 235.50 becomes 245.50, and a
                // PIS base of 235.50 also becomes 245.50. A base of 0 stays 0.
                double ipi = ValorXML(Imp.ValorIPI);
                CampoLinha("ValorIPI")->SetAsFloat(ipi);
                CampoLinha("ProdutoValorLiquido")
                    ->SetAsFloat(ArredondaCasas(CampoLinha("ProdutoValorLiquido")->AsFloat() + ipi, 2));
                if (const double basePis = CampoLinha("BaseCalculoPIS")->AsFloat(); basePis != 0)
                    CampoLinha("BaseCalculoPIS")->SetAsFloat(ArredondaCasas(basePis + ipi, 2));
            }
            btnVisualizaRegrasImpostos->SetVisible(false);
        }
        // 9.
        d->Post();
    }
}

// After the save's item insert of a CT-e: records the category's parameter for the item
// description once per import form.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaParametrosCte() { GravaParametroCteDoItem(); }

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::rxmDataProdutoChange() { MaterialDaLinha(); }

// The category confirmed: its row and flags, the mapping and the order keys the first time
// only, the columns, credit flags and automatic titles it asks, its side panels shown afresh.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaExit(TObject*) {
    // Reset before the category is known, because a category of 0 skips the block below and would
    // otherwise keep the values of the previous one.
    vRealizaApontamentoRetornoNotaRemessa = 0;
    vIdModalidadeTransporte = 0;
    const double categoria = static_cast<double>(InteiroDoTexto(edt_CategoriaEntrada->Text()));
    MostraDescricaoCategoria(categoria);
    if (categoria > 0) {
        // Has to precede the mapping further down, which may grant the permission again through a
        // default rate.
        if (categoria != old_Categoria) permiteAlterarAliqPISCOFINS = false;
        // The settings below are read from q_CategoriaEntrada, so its row has to be the new
        // category's before any of them is used.
        ReabreCategoria(categoria);
        if (auto* c = static_cast<TcxGridDBBandedColumn*>(FindComponent("cxGrid1DBBandedTableView1QtdeCxPc")))
            c->SetVisible(Num(q_CategoriaEntrada, "UTILIZA_QUANTIDADE_CAIXA") == 1);
        if (q_CategoriaEntrada->IsEmpty()) {
            // Focus goes back before the exception so the user can correct the code at once.
            // CanFocus is asked because SetFocus raises on a control that is hidden or disabled.
            if (edt_CategoriaEntrada->CanFocus()) edt_CategoriaEntrada->SetFocus();
            throw Exception("Categoria de entrada não cadastrada");
        }
        // Both refusals stand before SetSeqCategoriaEntrada, so a category that is unknown or not
        // allowed to the user is not recorded.
        if (!CategoriaPermitidaUsuario(Variant(categoria))) {
            if (edt_CategoriaEntrada->CanFocus()) edt_CategoriaEntrada->SetFocus();
            throw Exception(kRecusaCategoriaUsuario);
        }
        SetSeqCategoriaEntrada(Variant(categoria));
        // Set before the mapping because the CFOP check and the CFOP look-up read this flag.
        vPermiteTrasporteInterestadual = static_cast<int>(Num(q_CategoriaEntrada, "PERMITIR_TRANSP_INTERESTADUAL"));
        // Only a form without an earlier category maps its items here. Going from category 5 to 7
        // keeps the rows as they are, including what the user changed in them.
        if (old_Categoria == 0) {
            buscaDeParaCategoria();
            AtualizaOrdensCompra();
        }
        vRealizaApontamentoRetornoNotaRemessa = static_cast<int>(Num(q_CategoriaEntrada, "REALIZAR_APONTAMENTO_RET_REM"));
        vCategoriaServico = static_cast<int>(Num(q_CategoriaEntrada, "SERVICOS"));
        vIdModalidadeTransporte = static_cast<int>(Num(q_CategoriaEntrada, "ID_MODALIDADE_TRANSPORTE"));
        // Quantities are typed only on returns and complements.
        const bool quantidades = Num(q_CategoriaEntrada, "DEVOLUCAO") == 1 || Num(q_CategoriaEntrada, "NOTA_COMPLEMENTO") == 1;
        // Written in both directions, so leaving a return category locks the quantities again.
        // Columns the form lacks are skipped.
        for (const char* nome : {"cxGrid1DBBandedTableView1QuantidadeConvertida", "cxGrid1DBBandedTableView1QuantidadeCompra"})
            if (auto* c = static_cast<TcxGridDBBandedColumn*>(FindComponent(nome))) c->Options.Editing = quantidades;
        BuscaCreditoCategoria();
        geraTitulosAutomaticos();
    }
    // Stands outside the block, so a category of 0 hides the column too.
    if (cxGrid1DBBandedTableView1NotaRemessa) cxGrid1DBBandedTableView1NotaRemessa->SetVisible(vRealizaApontamentoRetornoNotaRemessa == 1);
    // With items in the grid every confirmation, a category of 0 too, starts the category's
    // lists afresh and shows the panels of the category last read.
    if (RxMemoryData->Active() && !RxMemoryData->IsEmpty()) {
        MostraColunaReducao();
        LimpaDadosCategoria();
        ConfiguraPaineisCategoria();
    }
    AtualizaAvisoPreenchimento();
    HabilitaDesabilitaImpostoEntradaAutomatico();
    // With trip expenses the lines are entered only in their editor.
    const bool digita = !q_CategoriaEntrada->Active() || Num(q_CategoriaEntrada, "UTILIZA_DESPESA_VIAGEM") == 0;
    // While the category's query is closed there is no flag to read and typing stays allowed.
    // Columns that do not exist are skipped.
    for (TcxGridDBColumn* c : {cxGrid5DBConta, cxGrid5DBCodObjetoCusto, cxGrid5DBValor})
        if (c) c->Options.Editing = digita;
}

// This generation's cost lines carry the item's IPI and retained ST too.
double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValorRateadoOrdemCompra(TDataSet* item, double r, double base) {
    // Each term is rounded to cents before the sum. A share of 0.25 over a base of 200, a discount
    // of 10, expenses of 4, a freight of 8, an IPI of 20 and no retained ST gives 50 - 2.50 + 1 +
    // 2 + 5 + 0 = 55.50.
    return R2(r * base) - R2(r * Num(item, "DescontoItem")) + R2(r * Num(item, "DespesasAcessorias")) + R2(r * Num(item, "ValorFrete")) +
           R2(r * Num(item, "ValorIPI")) + R2(r * Num(item, "VALOR_ICMS_ST_RETIDO"));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AtualizaListaOrdemCompra() { ListaOrdensNoMemo(); }

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_add_ordemClick(TObject*) {
    // The currency index of the order on the entry date; none, or 0, counts as 1.
    const std::string indice =
        "DECODE(NVL(KODRU_FIN.VALOR_INDICE(O.CODIGO_INDICE, :data_emissao), 0), 0, 1, "
        "KODRU_FIN.VALOR_INDICE(O.CODIGO_INDICE, :data_emissao))";
    // The query belongs to the shared search form, so it is closed before its text is replaced,
    // and what an earlier search left there is lost.
    TQuery* q = F_PesquisaGlobal->Query;
    q->Close();
    // Lists orders still to be received: sent, approved, not written off and with an approved item
    // whose received quantity is below the ordered one. The pending value counts the rest alone:
    // 10 ordered, 4 received at 5 each gives 30, times the index. The outer join keeps orders that
    // have no index.
    q->SQL.SetText(
        "SELECT SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem Compra\", "
        "O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\", "
        "DECODE(O.NUMERO_PROCESSO_COMPRA, NULL, NULL, O.ANO_PROCESSO_COMPRA || '/' || O.NUMERO_PROCESSO_COMPRA) \"Processo Compra\", "
        "O.PREVISAO_ENTREGA \"Previsão Entrega\", TRUNC(SYSDATE) - TRUNC(O.PREVISAO_ENTREGA) \"Atraso\", "
        "TO_CHAR(O.VALOR_TOTAL * " + indice + ", '999G999G999G999D99') \"Valor\", "
        "TO_CHAR(SUM((I.QUANTIDADE - NVL(I.QUANTIDADE_RECEBIDA, 0)) * I.VALOR_UNITARIO) * " + indice +
        ", '999G999G999G999D99') \"Vr.Pendente\", "
        "X.DESCRICAO \"Índice\", O.VALOR_TOTAL \"Valor Índice\" "
        "FROM KODRU_MAT.ORDEM_COMPRA O, KODRU_MAT.ITEM_COMPRA I, KODRU_FIN.INDICE X "
        "WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA "
        "AND X.CODIGO_INDICE(+) = O.CODIGO_INDICE "
        "AND NVL(I.QUANTIDADE_RECEBIDA, 0) < I.QUANTIDADE AND O.ENVIADA = 1 AND I.APROVADO = 1 "
        "AND O.DATA_BAIXA IS NULL AND O.APROVADO = 'S' AND O.CODIGO_EMPRESA = :codigo_empresa "
        "AND O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = :fornecedor "
        "OR F.CGC_MATRIZ = (SELECT MAX(M.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR M WHERE M.CGC = :fornecedor) "
        "OR F.CGC = (SELECT MAX(M.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR M WHERE M.CGC = :fornecedor) "
        "OR F.CGC_MATRIZ = :fornecedor) "
        "GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.DATA_EMISSAO, O.ANO_PROCESSO_COMPRA, "
        "O.NUMERO_PROCESSO_COMPRA, O.PREVISAO_ENTREGA, O.VALOR_TOTAL, O.CODIGO_INDICE, X.DESCRICAO "
        "ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA");
    // One parameter feeds four conditions: suppliers with the issuer's own number, those sharing
    // its head office, the head office itself and those naming the issuer as theirs. An order
    // placed with another establishment of the group is thus found.
    q->ParamByName("fornecedor")->SetAsString(CNPJEmitente);
    q->ParamByName("data_emissao")->SetAsDateTime(edt_Data->Date());
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    F_PesquisaGlobal->SetWidth(750);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const Variant documento = F_PesquisaGlobal->Open();
    // Closing the search without a choice ends here, and the list of orders and the grid stay as
    // they were.
    if (documento.IsNullOrEmpty()) return;
    // The payment condition of the order's supplier in the quotation of its purchase process,
    // else the order's own payment terms.
    TConsulta o("SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.CODIGO_EMPENHO, "
                "SUBSTR(NVL((SELECT MAX(P.DESCRICAO) FROM KODRU_MAT.COTACAO_COMPRA C, KODRU_MAT.COTACAO_COMPRA_FORNECEDOR CF, "
                "KODRU_MAT.CONDICAO_PAGAMENTO_COMPRA P WHERE C.ANO_PROCESSO_COMPRA = O.ANO_PROCESSO_COMPRA "
                "AND C.NUMERO_PROCESSO_COMPRA = O.NUMERO_PROCESSO_COMPRA AND CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA "
                "AND CF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR "
                "AND P.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA), "
                "KODRU_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO(O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA)), 1, 40) PRAZO_PAGAMENTO "
                "FROM KODRU_MAT.ORDEM_COMPRA O WHERE O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA = :documento",
                {{"documento", Variant(Trim(documento.AsString()))}});
    if (!o->IsEmpty()) {
        RxMemoryOrdemCompra->Append();
        // Copied by name, so the select has to return these four names, including the alias
        // PRAZO_PAGAMENTO.
        for (const char* c : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
            RxMemoryOrdemCompra->FieldByName(c)->SetValue(o->FieldByName(c)->Value());
        RxMemoryOrdemCompra->Post();
    }
    AtualizaDadosMateriais();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RateiaCustoOrdemCompra(double Material) {
    if (!RxMDistribuicaoCusto->Active()) RxMDistribuicaoCusto->Open();
    // Request mode: the memo names a purchase process of some request.
    bool modoSolicitacao = false;
    if (ExistemOrdensListadas()) {
        // The listed texts are compared with year/number of the requests' purchase process; a
        // single match puts the whole distribution in request mode.
        TConsulta s("SELECT 1 FROM KODRU_MAT.SOLICITACAO_COMPRA WHERE " +
                    CondicaoOrdensListadas("ANO_PROCESSO || '/' || NUMERO_PROCESSO"));
        modoSolicitacao = !s->IsEmpty();
    }
    // Narrows the cost lines to this material, so the IsEmpty test that follows asks about its
    // lines and not about the whole table.
    FiltraDistribuicao(FloatToStr(Material));
    // Lines the material already has are kept; generating again would double its cost.
    if (!RxMDistribuicaoCusto->IsEmpty()) return;
    // Without listed orders there is nothing to build the condition from, and the material gets no
    // lines.
    if (!ExistemOrdensListadas()) return;
    const std::string ordens = CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA");
    std::string sql;
    if (modoSolicitacao) {
        // RATEIO is the value of one account and cost object over the total of the material: lines
        // worth 300 and 100 give 0.75 and 0.25. The divisor uses the same joins as the inner
        // select, so an item repeated by a join counts equally in both and the shares still add up
        // to 1. Direct-application items take account and object from their own cost rows, the
        // others from the request.
        sql = "SELECT G.CODIGO_MATERIAL, G.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, G.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO, "
              "G.VALOR_TOTAL, G.VALOR_TOTAL / (SELECT SUM(I.VALOR_TOTAL) FROM KODRU_MAT.ITEM_COMPRA I "
              "LEFT JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M) RATEIO FROM (SELECT I.CODIGO_MATERIAL, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_EMPENHO ELSE S.CODIGO_EMPENHO END CODIGO_EMPENHO, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_OBJETO_CUSTO ELSE S.CODIGO_OBJETO_CUSTO END CODIGO_OBJETO_CUSTO, "
              "SUM(I.VALOR_TOTAL) VALOR_TOTAL FROM KODRU_MAT.ITEM_COMPRA I "
              "LEFT JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M GROUP BY I.CODIGO_MATERIAL, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_EMPENHO ELSE S.CODIGO_EMPENHO END, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_OBJETO_CUSTO ELSE S.CODIGO_OBJETO_CUSTO END) G "
              "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = G.CODIGO_EMPENHO "
              "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = G.CODIGO_OBJETO_CUSTO "
              "ORDER BY G.CODIGO_EMPENHO, G.CODIGO_OBJETO_CUSTO";
    } else {
        // One line per cost row of the orders' items, each carrying its whole value.
        sql = "SELECT DISTINCT I.CODIGO_MATERIAL, C.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, C.CODIGO_OBJETO_CUSTO, "
              "O.DESCRICAO DESC_OBJETO_CUSTO, C.VALOR VALOR_TOTAL, 1 RATEIO FROM KODRU_MAT.ITEM_COMPRA I "
              "JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO "
              "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M ORDER BY C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO";
    }
    Q_RateioCusto->Close();
    Q_RateioCusto->SQL.SetText(sql);
    Q_RateioCusto->ParamByName("M")->SetAsFloat(Material);
    Q_RateioCusto->Open();
    for (Q_RateioCusto->First(); !Q_RateioCusto->Eof(); Q_RateioCusto->Next()) {
        const double r = Num(Q_RateioCusto, "RATEIO");
        // In request mode the invoice row's value is shared out: 0.75 of 400 gives 300. Otherwise
        // the base is the cost row's own value with a share of 1.
        const double base = modoSolicitacao ? Num(RxMemoryData, "ProdutoValor") : Num(Q_RateioCusto, "VALOR_TOTAL");
        TDataSet* d = RxMDistribuicaoCusto;
        d->Append();
        // Starts at 0 and receives the amount last, so the column is not null while the account
        // and the object are assigned and their change handlers run.
        d->FieldByName("Valor")->SetAsFloat(0);
        d->FieldByName("id_item")->SetValue(RxMemoryData->FieldByName("id_item")->Value());
        d->FieldByName("ProdutoPara")->SetAsString(Txt(Q_RateioCusto, "CODIGO_MATERIAL"));
        d->FieldByName("CodigoAlmoxarifado")->SetValue(RxMemoryData->FieldByName("CodigoAlmoxarifado")->Value());
        d->FieldByName("CodigoContaContabil")->SetValue(Q_RateioCusto->FieldByName("CODIGO_EMPENHO")->Value());
        d->FieldByName("ContaContabil")->SetValue(Q_RateioCusto->FieldByName("DESC_EMPENHO")->Value());
        // Without a positive code the column stays blank, because assigning it would start the
        // change handler, which raises for an object that does not exist.
        if (Num(Q_RateioCusto, "CODIGO_OBJETO_CUSTO") > 0)
            d->FieldByName("CodigoObjetoCusto")->SetAsString(Txt(Q_RateioCusto, "CODIGO_OBJETO_CUSTO"));
        d->FieldByName("ObjetoCusto")->SetValue(Q_RateioCusto->FieldByName("DESC_OBJETO_CUSTO")->Value());
        d->FieldByName("Valor")->SetAsFloat(ValorRateadoOrdemCompra(RxMemoryData, r, base));
        d->Post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMDistribuicaoCustoCodigoContaContabilChange(TField* Sender) {
    const std::string conta = Trim(Sender->AsString());
    // Blank and "0" both mean that no account was given; neither is searched, and the description
    // is left as it is.
    if (conta.empty() || conta == "0") return;
    const Variant descricao = DescricaoContaContabil(Sender->AsFloat());
    if (VarIsNull(descricao)) {
        // The batch gets an exception that carries the text; with a user present the box tells the
        // reason and Abort stops the change without a second message.
        if (vImportacaoMultiCTe) throw Exception(PrefixoRecusa() + "Conta Contábil não existe!");
        Application->MessageBox(PrefixoRecusa() + "Conta Contábil não existe!", ".:: Informação ::.", MB_ICONINFORMATION);
        Abort();
    }
    DescreveLinhaDistribuicao("ContaContabil", descricao);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMDistribuicaoCustoCodigoObjetoCustoChange(TField* Sender) {
    const std::string objeto = Trim(Sender->AsString());
    // The object is handled as text, and a blank one is accepted. Unlike the account, a "0" is
    // searched like any other code.
    if (objeto.empty()) return;
    const Variant descricao = DescricaoObjetoCusto(objeto);
    // Raised with or without a user, with no separate message box, unlike the account's refusal.
    if (VarIsNull(descricao)) throw Exception(PrefixoRecusa() + "Objeto de Custo não existe!");
    DescreveLinhaDistribuicao("ObjetoCusto", descricao);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RxMTitulosfornecedorChange(TField* Sender) { FornecedorDoTitulo(Sender); }
