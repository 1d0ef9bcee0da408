// Mapping the document's items onto the company's products, CFOP and tax situations: learned
// supplier products, the entry category's mapping tables or the automatic entry-tax rules.
#include <map>
#include <memory>
#include <set>

#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/U_RegraImpostoEntrada.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace vs::xml_import;

// Opens a mapping statement for a code and the category; the first row's column, or "" (and
// *Achou false) without a row.
std::string TQuadroImportacaoXml::DeParaCategoria(TQuery* q, const std::string& De, double Categoria,
                                                                      bool* Achou) {
    // The same statement serves one code after another, so it is closed before its parameters
    // change and Open runs it again for the new pair.
    q->Close();
    q->ParamByName("CODIGO_DE")->SetAsString(De);
    q->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
    q->Open();
    // Achou tells a code with no mapping from one mapped to an empty value, since both come back
    // as "".
    if (Achou) *Achou = !q->IsEmpty();
    return q->IsEmpty() ? std::string() : q->Fields[0]->AsString();
}

// Maps the whole document for the category typed in the header. It opens the category's row, hands
// the items to MapeiaItensNFe or MapeiaItemCTe, and ends with the grid either complete or empty.
void TQuadroImportacaoXml::buscaDeParaCategoria() {
    double categoria = 0;
    // Dots are taken out before the conversion, so "1.234" is read as 1234. Text that is not a
    // number counts as 0, and the return below then leaves the rows, old_Categoria and
    // MapeamentoCompleto as they were.
    if (!TryStrToFloat(SubstituiTexto(VarToStr(edt_CategoriaEntrada->EditValue()), ".", ""), categoria)) categoria = 0;
    if (categoria <= 0) return;
    // Every item asks the same settings, catalogue values and statements: each read once.
    TLeituraUnicaCatalogos catalogos;
    importacao_xml::sql::TConsultasGuardadas consultas;
    TLidosMapeamento lidos;
    // Puts the previous lidosMapeamento back on every way out, exceptions included. The member may
    // point at the local lidos, so without this it would outlive the object it points to. It is
    // declared after lidos so that it is destroyed first.
    struct TFim {
        TLidosMapeamento*& p;
        TLidosMapeamento* antes;
        ~TFim() { p = antes; }
    } fim{lidosMapeamento, lidosMapeamento};
    // When a caller has already installed a set of read values, that set is kept and shared, and
    // fim simply restores the same pointer.
    if (!lidosMapeamento) lidosMapeamento = &lidos;
    // The category's exit has just opened its row for this same category: it is read once.
    TParam* p = q_CategoriaEntrada->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA");
    if (!q_CategoriaEntrada->Active() || p->IsNull() || p->AsFloat() != categoria) {
        q_CategoriaEntrada->Close();
        p->SetAsFloat(categoria);
        q_CategoriaEntrada->Open();
    }
    // A mapping that stops half-way takes its rows back, so that the grid never holds only part
    // of the document and confirming the category again maps it whole.
    MapeamentoCompleto = false;
    // The grid is told once, when the rows are all written (or taken back): it shows the same
    // rows either way, and reading it again for every column of every item was most of its cost.
    struct TGradeEmEspera {
        // Null when the table was closed at the start. The destructor enables the controls only if
        // the constructor disabled them, so the two calls stay paired whatever happens in between.
        TDataSet* d;
        explicit TGradeEmEspera(TDataSet* ds) : d(ds->Active() ? ds : nullptr) {
            if (d) d->DisableControls();
        }
        ~TGradeEmEspera() {
            if (d) d->EnableControls();
        }
    } grade(RxMemoryData);
    try {
        if (vTipoDocumentoXML == "NFe")
            MapeiaItensNFe(categoria);
        else
            MapeiaItemCTe(categoria);
    } catch (...) {
        // A row still being inserted or edited is dropped first, then the written ones are
        // emptied. All this runs while grade still holds the controls disabled, so the grid does
        // not show the intermediate states.
        if (RxMemoryData->State() == dsInsert || RxMemoryData->State() == dsEdit) RxMemoryData->Cancel();
        RxMemoryData->EmptyTable();
        // Zero can't be the number of a mapped category, because values of zero or less return
        // early. The category therefore no longer counts as mapped and can be confirmed again.
        old_Categoria = 0;
        throw;
    }
    // Reached only when every item was mapped. On a failure the rethrow skips both lines and
    // MapeamentoCompleto stays false.
    old_Categoria = categoria;
    MapeamentoCompleto = true;
}

// The three rule lookups of the automatic entry-tax rules for the current row.
void TQuadroImportacaoXml::AplicaRegrasAutomaticas(bool Icms, bool Ipi, bool PisCofins) {
    // Each flag selects one tax, and each tax runs in its own step, so an error in one lookup is
    // reported for that tax alone. The row must already hold ProdutoPara and ProdutoDescricao, and
    // the fiscal classification must be that of the current item.
    TDataSet* d = RxMemoryData;
    // On a return category (DEVOLUCAO = 1) the other party is treated as a customer, so the
    // customer's classification goes into the ICMS and PIS/COFINS lookups. A closed or empty
    // category query counts as an ordinary entry.
    const bool devolucao = q_CategoriaEntrada->Active() && !q_CategoriaEntrada->IsEmpty() &&
                           q_CategoriaEntrada->FieldByName("DEVOLUCAO")->AsInteger() == 1;
    const int enquadramento = devolucao ? EnquadramentoCliente : EnquadramentoFornecedor;
    const std::string descrEnquadramento = devolucao ? EnquadramentoClienteDescricao : EnquadramentoFornecedorDescricao;
    const TDateTime entrada = edt_Data->Date();
    const int categoria = static_cast<int>(NumeroDe(SeqCategoriaEntrada()));
    const int entidade = static_cast<int>(IdEntidade);
    const std::string descrCategoria =
        q_CategoriaEntrada->Active() && !q_CategoriaEntrada->IsEmpty() ? q_CategoriaEntrada->FieldByName("DESCRICAO")->AsString()
                                                                       : std::string();
    // This text and the ones below serve only the messages for a missing rule; "\r" separates
    // their lines.
    const std::string produto = " Produto: " + d->FieldByName("ProdutoPara")->AsString() + " - " +
                                d->FieldByName("ProdutoDescricao")->AsString() + "\r";
    const std::string linhaCategoria = " Categoria: " + IntToStr(categoria) + " - " + descrCategoria + "\r";
    const std::string ufs = " UF Origem: " + UF + "\r" + " UF Destino: " + UfEmpresa + "\r" +
                            " Natureza: " + IntToStr(NaturezaEstabelecimento) + "\r" +
                            " Enquadramento: " + descrEnquadramento;
    // An empty date editor shows as a blank date in the message, although the lookups still
    // receive the value in entrada.
    const std::string dataTexto = VarToStr(edt_Data->EditValue()).empty() ? std::string() : DateToStr(entrada);
    // Runs one lookup and sorts its failures. EAbort passes through untouched, and its handler has
    // to come first because it is itself an Exception. A missing rule sends its message as the
    // second argument of FalhaRegraImposto, any other error as the third.
    auto passo = [&](const char* prefixo, auto&& corpo) {
        try {
            corpo();
        } catch (const EAbort&) {
            throw;
        } catch (const ERegraImpostoAusente& e) {
            FalhaRegraImposto(prefixo, e.Message, "");
        } catch (const Exception& e) {
            FalhaRegraImposto(prefixo, "", e.Message);
        }
    };
    if (Icms)
        passo("Ocorreu um erro ao buscar as Regras de Impostos de ICMS: ", [&] {
            TRetornaRegra r = RetornaRegraICMS(categoria, UF, UfEmpresa, NaturezaEstabelecimento, enquadramento,
                                               IdClassificacaoFiscal, entrada);
            // Fewer than two elements means that no rule was found. The test comes before any
            // element is read or any column written, so a missing rule leaves the row's ICMS
            // columns as they were.
            if (r.size() < 2)
                throw ERegraImpostoAusente("Não foi encontrado uma Regra de impostos de ICMS para entrada desse produto: \r" + produto +
                                linhaCategoria + ufs + "\r" + " Data Entrada: " + dataTexto);
            d->FieldByName("id_parametro_imp_ent_ICMS")->SetValue(r[riId]);
            d->FieldByName("CfopPara")->SetAsString(VarToStr(r[riCfop]));
            // The situation is written before the rate because RxMemoryDataIcmsParaChange can set
            // AliquotaIcms to zero. In the opposite order the rule's rate could be lost.
            d->FieldByName("IcmsPara")->SetAsString(VarToStr(r[riCst]));
            d->FieldByName("AliquotaIcms")->SetValue(r[riAliquota]);
            d->FieldByName("ReducaoIcms")->SetValue(r[riReducao]);
            d->FieldByName("FORMATO_ICMS_ST_RETIDO")->SetValue(r[riFormatoStRetido]);
        });
    if (Ipi)
        passo("Ocorreu um erro ao buscar as Regras de Impostos de IPI: ", [&] {
            // The IPI rule depends on the supplier and the fiscal classification, not on the
            // states, which is why its message names those two instead of ufs.
            TRetornaRegra r = RetornaRegraIPI(categoria, IdClassificacaoFiscal, entidade, entrada);
            if (r.size() < 2)
                throw ERegraImpostoAusente("Não foi encontrado uma Regra de impostos de IPI para entrada desse produto: \r" + produto +
                                linhaCategoria + " Fornecedor: " + FloatToStr(IdEntidade) + " - " +
                                L_Remetente->Caption() + "\r" + " Data Entrada: " + dataTexto + "\r" +
                                "Classificação Fiscal: " + IntToStr(IdClassificacaoFiscal));
            d->FieldByName("id_parametro_imp_ent_IPI")->SetValue(r[rpId]);
            d->FieldByName("IpiPara")->SetAsString(VarToStr(r[rpCst]));
            d->FieldByName("AliquotaIPI")->SetValue(r[rpAliquota]);
        });
    if (PisCofins)
        passo("Ocorreu um erro ao buscar as Regras de Impostos de PISCOFINS: ", [&] {
            // Here the entry date comes before the entity, the reverse of the IPI call. One rule
            // serves both contributions: a single situation, kept in CofinsPara, and two separate
            // rates.
            TRetornaRegra r =
                RetornaRegraPISCOFINS(categoria, IdClassificacaoFiscal, enquadramento, entrada, entidade);
            if (r.size() < 2)
                throw ERegraImpostoAusente("Não foi encontrado uma Regra de impostos de PISCOFINS para entrada desse produto: \r" +
                                produto + linhaCategoria + ufs);
            d->FieldByName("id_parametro_imp_ent_PISCOFINS")->SetValue(r[rcId]);
            d->FieldByName("CofinsPara")->SetAsString(VarToStr(r[rcCst]));
            d->FieldByName("AliquotaPis")->SetValue(r[rcAliquotaPis]);
            d->FieldByName("AliquotaCofins")->SetValue(r[rcAliquotaCofins]);
        });
}

// Writes a document text into a numeric column when it is present.
void TQuadroImportacaoXml::SituacoesDoParametroCte(TDataSet* Parametro) {
    // Copies the situations and rates of a learned CTe parameter into the current row. All the
    // situations go first and the rates in a second pass, since the change handlers of IcmsPara
    // and CofinsPara may zero the rates.
    for (auto [campo, coluna] : {std::pair{"IcmsPara", "CST_ICMS"}, {"IpiPara", "CST_IPI"}, {"CofinsPara", "CST_PIS_COFINS"}})
        RxMemoryData->FieldByName(campo)->SetAsString(Parametro->FieldByName(coluna)->AsString());
    for (auto [campo, coluna] : {std::pair{"AliquotaIPI", "ALIQUOTA_IPI"}, {"AliquotaPis", "ALIQUOTA_PIS"},
                                 {"AliquotaCofins", "ALIQUOTA_COFINS"}, {"AliquotaIcms", "ALIQUOTA_ICMS"}})
        RxMemoryData->FieldByName(campo)->SetValue(Parametro->FieldByName(coluna)->Value());
    // The parameter's ICMS was learned of whichever carrier came first: a Simples Nacional
    // carrier charges none, so its document takes neither that situation nor that rate (the
    // category's mapping of its own situation, or the user, gives the situation).
    if (Imp.SimplesNacional) {
        // Again the situation goes before the rate. Only ICMS is cleared; the parameter's IPI and
        // PIS/COFINS values stay in the row.
        RxMemoryData->FieldByName("IcmsPara")->SetAsString("");
        RxMemoryData->FieldByName("AliquotaIcms")->SetAsFloat(0);
    }
}

// Fills the taxes of a component that has no learned parameter, either from the automatic rules or
// from the mapped codes passed in. The rules path returns early, so it does not copy the
// document's ICMS and IPI amounts through ValoresImpostoNaLinha.
void TQuadroImportacaoXml::ImpostosComponenteSemParametro(bool Regras, const std::optional<std::string>& Cfop,
                                                          const std::optional<std::string>& Icms,
                                                          const std::optional<std::string>& Ipi) {
    TDataSet* d = RxMemoryData;
    btnVisualizaRegrasImpostos->SetVisible(Regras);
    if (Regras) {
        AplicaRegrasAutomaticas(true, true, true);
        // The rules supply situations and rates but no amounts, so the PIS and COFINS bases and
        // values are set to zero here.
        for (const char* c : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS"}) d->FieldByName(c)->SetAsFloat(0);
        Imp.CstPIS.clear();
        return;
    }
    d->FieldByName("CfopPara")->SetAsString(Cfop.value_or(""));
    d->FieldByName("IcmsPara")->SetAsString(Icms.value_or(""));
    // These are "0" and not empty because ValorNaColuna skips empty texts. With "" the IPI columns
    // would keep whatever they held; with "0" the call at the end writes zeros into them.
    Imp.AliquotaIPI = Imp.BaseIPI = Imp.ValorIPI = "0";
    Imp.CstIPI = "053";
    // Unlike CFOP and ICMS, which become empty without a mapping, an absent IPI mapping leaves
    // IpiPara unchanged.
    if (Ipi) d->FieldByName("IpiPara")->SetAsString(*Ipi);
    Imp.CstCOFINS.clear();
    Imp.CstPIS.clear();
    d->FieldByName("CofinsDe")->SetAsString("");
    // Written directly because ValoresImpostoNaLinha carries only ICMS, ICMS-ST and IPI. Clearing
    // the Imp texts alone would not change these columns.
    for (const char* c : {"AliquotaCofins", "BaseCalculoCofins", "ValorCofins", "AliquotaPis", "BaseCalculoPIS", "ValorPIS"})
        d->FieldByName(c)->SetAsFloat(0);
    d->FieldByName("CofinsPara")->SetAsString("");
    ValoresImpostoNaLinha();
}

// Each pair joins a text of Imp to its column by address, so the values are those Imp holds at the
// moment of the call. Any change to Imp has to be made before it.
void TQuadroImportacaoXml::ValoresImpostoNaLinha() {
    for (auto [texto, campo] : {std::pair{&Imp.AliquotaICMS, "AliquotaIcms"}, {&Imp.AliquotaICMSST, "AliquotaIcmsST"},
                                {&Imp.AliquotaIPI, "AliquotaIPI"}, {&Imp.BaseICMS, "BaseCalculoIcms"},
                                {&Imp.BaseICMSST, "BaseCalculoIcmsST"}, {&Imp.BaseIPI, "BaseCalculoIPI"},
                                {&Imp.ValorICMS, "ValorIcms"}, {&Imp.ValorICMSST, "ValorIcmsST"}, {&Imp.ValorIPI, "ValorIPI"}})
        ValorNaColuna(*texto, campo);
}

// An empty text means that the document did not give the value, and the column keeps its content.
// A text of "0" is a value and is written as zero.
void TQuadroImportacaoXml::ValorNaColuna(const std::string& Texto, const char* Campo) {
    if (!Texto.empty()) CampoLinha(Campo)->SetAsFloat(ValorXML(Texto));
}

// During a mapping each column is looked up by name once and its pointer is kept in
// lidosMapeamento. Outside a mapping there is no such store, and every call asks the table. The
// pointers hold only while the table keeps the same field objects.
TField* TQuadroImportacaoXml::CampoLinha(const char* Nome) {
    if (!lidosMapeamento) return RxMemoryData->FieldByName(Nome);
    auto it = lidosMapeamento->campos.find(Nome);
    if (it == lidosMapeamento->campos.end()) it = lidosMapeamento->campos.emplace(Nome, RxMemoryData->FieldByName(Nome)).first;
    return it->second;
}

// Writes ProdutoPara: its handlers fill the material columns and post the row, which is put back
// into edit for the rest of the mapping.
void TQuadroImportacaoXml::AtribuiProduto(const std::string& Material) {
    RxMemoryData->FieldByName("ProdutoPara")->SetAsString(Material);
    // Without this the next column write would raise an error, as a dataset in browse state
    // refuses changes. A row still in insert or edit is left in that state.
    if (RxMemoryData->State() == dsBrowse) RxMemoryData->Edit();
}

// Returns the det elements in document order and, as a side effect, refreshes
// QuantidadeItensDocumento. The path starts below the root, so the root has to be the element that
// encloses NFe.
std::vector<IXMLNodePtr> TQuadroImportacaoXml::ItensNFe() {
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "NFe/infNFe");
    // Items are walked as elements, so an item list never gains an element by being read.
    std::vector<IXMLNodePtr> itens;
    for (IXMLNodePtr det = PrimeiroFilho(inf, "det"); det; det = ProximoIrmao(det, "det")) itens.push_back(det);
    QuantidadeItensDocumento = static_cast<int>(itens.size());
    return itens;
}

// The retained-ST and FCP texts of the item into their columns. The ST the issuer charged stays
// in the charged columns (rules off) and the retained columns take the ST retained earlier in
// the chain; under the automatic rules, which copy no charged amounts, the retained columns
// take the charged ST when the item has no retained one.
void TQuadroImportacaoXml::ColunasSTRetidoEFCP(bool Automatico) {
    // Presence is judged by text, not by amount: a retained value of "0.00" still counts as
    // retained. A retained rate on its own, without base or value, does not.
    const bool retido = !Imp.ValorICMSSTRet.empty() || !Imp.BaseICMSSTRet.empty();
    if (retido || !Automatico) {
        ValorNaColuna(Imp.AliquotaICMSSTRet, "ALIQUOTA_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.BaseICMSSTRet, "BASE_CALCULO_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.ValorICMSSTRet, "VALOR_ICMS_ST_RETIDO");
    } else {
        ValorNaColuna(Imp.AliquotaICMSST, "ALIQUOTA_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.BaseICMSST, "BASE_CALCULO_ICMS_ST_RETIDO");
        // The ST reduction is carried over only in this case, where the charged ST stands in for
        // the retained one.
        ValorNaColuna(Imp.AliquotaICMSReducaoST, "ALIQUOTA_RED_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.ValorICMSST, "VALOR_ICMS_ST_RETIDO");
    }
    ValorNaColuna(Imp.BaseCalculoFCPST, "BASE_CALCULO_FCP_ST");
    ValorNaColuna(Imp.AliquotaCalculoFCPST, "ALIQUOTA_CALCULO_FCP_ST");
    ValorNaColuna(Imp.ValorFCPST, "VALOR_FCP_ST");
    ValorNaColuna(Imp.BaseCalculoFCPSTRet, "BASE_CALCULO_FCP_ST_RET");
    ValorNaColuna(Imp.AliquotaCalculooFCPSTRet, "ALIQUOTA_CALCULO_FCP_ST_RET");
    ValorNaColuna(Imp.ValoroFCPSTRet, "VALOR_FCP_ST_RET");
    // Under the automatic rules this column was filled from the ICMS rule and must not be
    // overwritten. Otherwise it is 1 only for a retained value other than zero, so both an empty
    // text and "0.00" clear it.
    if (!Automatico) {
        if (!Imp.ValorICMSSTRet.empty() && ValorXML(Imp.ValorICMSSTRet) != 0)
            CampoLinha("FORMATO_ICMS_ST_RETIDO")->SetAsFloat(1);
        else
            CampoLinha("FORMATO_ICMS_ST_RETIDO")->Clear();
    }
}

// Builds the SELECT that lists the entry CFOPs acceptable for the current row, and keeps it in the
// member for the document type along with a flag saying whether a rule exists.
void TQuadroImportacaoXml::MontaRegraCfop() {
    std::string cfopDe = RxMemoryData->FieldByName("CfopDe")->AsString();
    double n = 0;
    TryStrToFloat(cfopDe, n);
    // Going through a number drops leading zeros, so "05102" becomes "5102" and the first
    // character is the digit that matters below.
    cfopDe = FloatToStr(n);
    std::string sql =
        "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
        "WHERE OPERACAO = 'E'";
    auto restringe = [&](char digito) {
        sql += std::string(" AND SUBSTR(CODIGO_NATUREZA_OPERACAO, 1, 1) = '") + digito + "'";
    };
    if (vTipoDocumentoXML == "NFe") {
        char primeiro = cfopDe.empty() ? '0' : cfopDe[0];
        // The issuer's first digit decides the entry group: 5102 limits the list to codes starting
        // with 1, 6102 to 2 and 7102 to 3. Any other digit adds no limit, leaves all entry
        // operations listed and sets the flag to false.
        ExisteRegraNFE = primeiro == '5' || primeiro == '6' || primeiro == '7';
        if (primeiro == '5') restringe('1');
        if (primeiro == '6') restringe('2');
        if (primeiro == '7') restringe('3');
        SQLRegraCFOPNFE = sql;
        return;
    }
    ExisteRegraCTE = true;
    // For a CTe the states decide. Different states give codes starting with 2, or 3 when UF is
    // "EX". Equal states give 1, except when interstate transport is permitted and the category
    // lists the state as an exception; the list then stays unrestricted.
    if (UF != UfDestinatario) {
        restringe(UF == "EX" ? '3' : '2');
    } else if (vPermiteTrasporteInterestadual == 1) {
        // The exception query runs only when the permission is on and the states are equal.
        if (!ExisteExcecaoUfCfop()) restringe('1');
    } else {
        restringe('1');
    }
    SQLRegraCFOPCTE = sql;
}

// The company's state is listed as an exception of the category typed in the header.
bool TQuadroImportacaoXml::ExisteExcecaoUfCfop() {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText("SELECT 1 FROM KODRU_MAT.CATEGORIA_EXCECAO_UF_CFOP WHERE UF = :UF "
                   "AND SEQUENCIAL_CATEGORIA_ENTRADA = :SEQUENCIAL_CATEGORIA_ENTRADA");
    // The state tested is UfDestinatario, the same one MontaRegraCfop compares with UF. The answer
    // is whether a row exists; the selected value is not read.
    q->ParamByName("UF")->SetAsString(UfDestinatario);
    q->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(NumeroDe(edt_CategoriaEntrada->EditValue()));
    q->Open();
    return !q->IsEmpty();
}

// Saves the taxes, material and unit of a CTe item as the learned parameter for its category and
// description, unless one exists. Once a row has been inserted, vParametroCteGravado makes later
// calls return at once.
void TQuadroImportacaoXml::GravaParametroCteDoItem() {
    if (vParametroCteGravado) return;
    // The upper-case form is used both to search and to insert, so a saved description is found
    // again whatever the letter case in a later document.
    const std::string descricao = UpperCase(RxMemoryData->FieldByName("ProdutoDescricao")->AsString());
    const double categoria = NumeroDe(SeqCategoriaEntrada());
    // A query that is already open with a row is taken as it stands. Only a closed or empty one is
    // run again for this category and description.
    if (!Q_parametros_cte->Active() || Q_parametros_cte->IsEmpty()) {
        Q_parametros_cte->Close();
        Q_parametros_cte->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
        Q_parametros_cte->ParamByName("DESCRICAO")->SetAsString(descricao);
        Q_parametros_cte->Open();
    }
    // Leaves the flag unset, so a later call checks again.
    if (!Q_parametros_cte->IsEmpty()) return;
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        "INSERT INTO KODRU_MAT.PARAMETRO_IMPORT_XML_CTE (ID_PARAMETRO_IMPORT_XML_CTE, SEQUENCIAL_CATEGORIA_ENTRADA, "
        "MATERIAL_DESCRICAO_DE, CODIGO_MATERIAL, UNIDADE_MEDIDA, CST_ICMS, ALIQUOTA_ICMS, CST_IPI, ALIQUOTA_IPI, "
        "CST_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS) VALUES (:ID, :CATEGORIA, :DESCRICAO, :CODIGO_MATERIAL, "
        ":UNIDADE_MEDIDA, :CST_ICMS, :ALIQUOTA_ICMS, :CST_IPI, :ALIQUOTA_IPI, :CST_PIS_COFINS, :ALIQUOTA_PIS, "
        ":ALIQUOTA_COFINS)");
    q->ParamByName("ID")->SetAsFloat(ProximaSequencia("KODRU_MAT.SQ_PARAMETRO_IMPORT_XML_CTE"));
    q->ParamByName("CATEGORIA")->SetAsFloat(categoria);
    q->ParamByName("DESCRICAO")->SetAsString(descricao);
    // The item just written, from its work row: each generation writes it with a statement of its
    // own, so nothing is left bound on Q_InsereItemNota to copy from.
    TDataSet* item = RxMemoryDataAux;
    // Empty texts become NULL, which also lets the test on the unit below recognise a missing one.
    auto txt = [&](const char* campo) {
        const std::string t = importacao_xml::sql::Txt(item, campo);
        return t.empty() ? Variant::Null() : Variant(t);
    };
    auto num = [&](const char* campo) { return Variant(importacao_xml::sql::Num(item, campo)); };
    const Variant unidade = txt("UnidadeMaterial");
    q->ParamByName("CODIGO_MATERIAL")->SetValue(num("ProdutoPara"));
    // The material's own unit is preferred; the item's UnidadeMedida is used only when that one is
    // empty.
    q->ParamByName("UNIDADE_MEDIDA")->SetValue(VarIsNull(unidade) ? txt("UnidadeMedida") : unidade);
    q->ParamByName("CST_ICMS")->SetValue(txt("IcmsPara"));
    q->ParamByName("ALIQUOTA_ICMS")->SetValue(num("AliquotaIcms"));
    q->ParamByName("CST_IPI")->SetValue(txt("IpiPara"));
    q->ParamByName("ALIQUOTA_IPI")->SetValue(num("AliquotaIPI"));
    q->ParamByName("CST_PIS_COFINS")->SetValue(txt("CofinsPara"));
    q->ParamByName("ALIQUOTA_PIS")->SetValue(num("AliquotaPis"));
    q->ParamByName("ALIQUOTA_COFINS")->SetValue(num("AliquotaCofins"));
    q->ExecSQL();
    // Set only after the insert has run, so a failed statement does not stop a later call from
    // trying again.
    vParametroCteGravado = true;
}

// Keeps the ICMS rate consistent with the chosen situation. On an NFe the rate column is locked
// and the value is left alone, without any lookup.
void TQuadroImportacaoXml::RxMemoryDataIcmsParaChange(TField*) {
    if (vTipoDocumentoXML == "NFe") {
        cxGrid1DBBandedTableViewAliqICMS->Options.Editing = false;
        return;
    }
    std::string tipo = VarToStr(BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA", "CODIGO_TIPO_TRIBUTACAO",
                                           "CODIGO_SITUACAO_TRIBUTARIA", "",
                                           Variant(RxMemoryData->FieldByName("IcmsPara")->AsString())));
    // Only tax type "1" keeps a rate. Choosing a situation of another type, or one whose type is
    // not found, turns a rate of 12 into 0 and locks the column.
    if (tipo != "1") RxMemoryData->FieldByName("AliquotaIcms")->SetAsFloat(0);
    cxGrid1DBBandedTableViewAliqICMS->Options.Editing = tipo == "1";
}

// Does the same for PIS and COFINS, whose two rates both follow the situation in CofinsPara. An
// NFe skips the lookup and keeps its rates.
void TQuadroImportacaoXml::RxMemoryDataCofinsParaChange(TField*) {
    bool editavel = false;
    if (vTipoDocumentoXML != "NFe") {
        std::string tipo = VarToStr(BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_TIPO_TRIBUTACAO",
                                               "CODIGO_SITUACAO_PIS_COFINS", "",
                                               Variant(RxMemoryData->FieldByName("CofinsPara")->AsString())));
        if (tipo != "1") {
            RxMemoryData->FieldByName("AliquotaCofins")->SetAsFloat(0);
            RxMemoryData->FieldByName("AliquotaPis")->SetAsFloat(0);
        }
        editavel = tipo == "1";
    }
    // The permission opens both columns whatever the document or type. It affects editing only: on
    // a CTe, a type other than "1" has already set the rates to zero.
    if (permiteAlterarAliqPISCOFINS) editavel = true;
    cxGrid1DBBandedTableViewAliqPIS->Options.Editing = editavel;
    cxGrid1DBBandedTableView1ColumnALQCOFINS->Options.Editing = editavel;
}

// Sets display formats on the fields once the table is open; the stored values do not change. The
// PIS and COFINS rates show four decimals and the others two, with at least two digits before the
// separator, so 7.6 appears as 07.6000 with the system's own separators.
void TQuadroImportacaoXml::RxMemoryDataAfterOpen(TDataSet*) {
    for (const char* c : {"AliquotaIcms", "AliquotaIPI", "ALIQUOTA_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST_RET"})
        RxMemoryData->FieldByName(c)->DisplayFormat = ",00.00";
    for (const char* c : {"AliquotaPis", "AliquotaCofins"}) RxMemoryData->FieldByName(c)->DisplayFormat = ",00.0000";
}
