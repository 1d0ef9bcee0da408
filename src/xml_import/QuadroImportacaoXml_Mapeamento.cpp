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
    q->Close();
    q->ParamByName("CODIGO_DE")->SetAsString(De);
    q->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
    q->Open();
    if (Achou) *Achou = !q->IsEmpty();
    return q->IsEmpty() ? std::string() : q->Fields[0]->AsString();
}

void TQuadroImportacaoXml::buscaDeParaCategoria() {
    double categoria = 0;
    if (!TryStrToFloat(SubstituiTexto(VarToStr(edt_CategoriaEntrada->EditValue()), ".", ""), categoria)) categoria = 0;
    if (categoria <= 0) return;
    // Every item asks the same settings, catalogue values and statements: each read once.
    TLeituraUnicaCatalogos catalogos;
    importacao_xml::sql::TConsultasGuardadas consultas;
    TLidosMapeamento lidos;
    struct TFim {
        TLidosMapeamento*& p;
        TLidosMapeamento* antes;
        ~TFim() { p = antes; }
    } fim{lidosMapeamento, lidosMapeamento};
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
        if (RxMemoryData->State() == dsInsert || RxMemoryData->State() == dsEdit) RxMemoryData->Cancel();
        RxMemoryData->EmptyTable();
        old_Categoria = 0;
        throw;
    }
    old_Categoria = categoria;
    MapeamentoCompleto = true;
}

// The three rule lookups of the automatic entry-tax rules for the current row.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FalhaRegraImposto(const std::string& Prefixo, const std::string& Aviso,
                                                                const std::string& Erro) {
    throw Exception(Prefixo + "\r" + (Aviso.empty() ? Erro : Aviso));
}

void TQuadroImportacaoXml::AplicaRegrasAutomaticas(bool Icms, bool Ipi, bool PisCofins) {
    TDataSet* d = RxMemoryData;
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
    const std::string produto = " Produto: " + d->FieldByName("ProdutoPara")->AsString() + " - " +
                                d->FieldByName("ProdutoDescricao")->AsString() + "\r";
    const std::string linhaCategoria = " Categoria: " + IntToStr(categoria) + " - " + descrCategoria + "\r";
    const std::string ufs = " UF Origem: " + UF + "\r" + " UF Destino: " + UfEmpresa + "\r" +
                            " Natureza: " + IntToStr(NaturezaEstabelecimento) + "\r" +
                            " Enquadramento: " + descrEnquadramento;
    const std::string dataTexto = VarToStr(edt_Data->EditValue()).empty() ? std::string() : DateToStr(entrada);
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
            if (r.size() < 2)
                throw ERegraImpostoAusente("Não foi encontrado uma Regra de impostos de ICMS para entrada desse produto: \r" + produto +
                                linhaCategoria + ufs + "\r" + " Data Entrada: " + dataTexto);
            d->FieldByName("id_parametro_imp_ent_ICMS")->SetValue(r[riId]);
            d->FieldByName("CfopPara")->SetAsString(VarToStr(r[riCfop]));
            d->FieldByName("IcmsPara")->SetAsString(VarToStr(r[riCst]));
            d->FieldByName("AliquotaIcms")->SetValue(r[riAliquota]);
            d->FieldByName("ReducaoIcms")->SetValue(r[riReducao]);
            d->FieldByName("FORMATO_ICMS_ST_RETIDO")->SetValue(r[riFormatoStRetido]);
        });
    if (Ipi)
        passo("Ocorreu um erro ao buscar as Regras de Impostos de IPI: ", [&] {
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
    for (auto [campo, coluna] : {std::pair{"IcmsPara", "CST_ICMS"}, {"IpiPara", "CST_IPI"}, {"CofinsPara", "CST_PIS_COFINS"}})
        RxMemoryData->FieldByName(campo)->SetAsString(Parametro->FieldByName(coluna)->AsString());
    for (auto [campo, coluna] : {std::pair{"AliquotaIPI", "ALIQUOTA_IPI"}, {"AliquotaPis", "ALIQUOTA_PIS"},
                                 {"AliquotaCofins", "ALIQUOTA_COFINS"}, {"AliquotaIcms", "ALIQUOTA_ICMS"}})
        RxMemoryData->FieldByName(campo)->SetValue(Parametro->FieldByName(coluna)->Value());
}

void TQuadroImportacaoXml::ImpostosComponenteSemParametro(bool Regras, const std::optional<std::string>& Cfop,
                                                          const std::optional<std::string>& Icms,
                                                          const std::optional<std::string>& Ipi) {
    TDataSet* d = RxMemoryData;
    btnVisualizaRegrasImpostos->SetVisible(Regras);
    if (Regras) {
        AplicaRegrasAutomaticas(true, true, true);
        for (const char* c : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS"}) d->FieldByName(c)->SetAsFloat(0);
        Imp.CstPIS.clear();
        return;
    }
    d->FieldByName("CfopPara")->SetAsString(Cfop.value_or(""));
    d->FieldByName("IcmsPara")->SetAsString(Icms.value_or(""));
    Imp.AliquotaIPI = Imp.BaseIPI = Imp.ValorIPI = "0";
    Imp.CstIPI = "053";
    if (Ipi) d->FieldByName("IpiPara")->SetAsString(*Ipi);
    Imp.CstCOFINS.clear();
    Imp.CstPIS.clear();
    d->FieldByName("CofinsDe")->SetAsString("");
    for (const char* c : {"AliquotaCofins", "BaseCalculoCofins", "ValorCofins", "AliquotaPis", "BaseCalculoPIS", "ValorPIS"})
        d->FieldByName(c)->SetAsFloat(0);
    d->FieldByName("CofinsPara")->SetAsString("");
    ValoresImpostoNaLinha();
}

void TQuadroImportacaoXml::ValoresImpostoNaLinha() {
    for (auto [texto, campo] : {std::pair{&Imp.AliquotaICMS, "AliquotaIcms"}, {&Imp.AliquotaICMSST, "AliquotaIcmsST"},
                                {&Imp.AliquotaIPI, "AliquotaIPI"}, {&Imp.BaseICMS, "BaseCalculoIcms"},
                                {&Imp.BaseICMSST, "BaseCalculoIcmsST"}, {&Imp.BaseIPI, "BaseCalculoIPI"},
                                {&Imp.ValorICMS, "ValorIcms"}, {&Imp.ValorICMSST, "ValorIcmsST"}, {&Imp.ValorIPI, "ValorIPI"}})
        ValorNaColuna(*texto, campo);
}

void TQuadroImportacaoXml::ValorNaColuna(const std::string& Texto, const char* Campo) {
    if (!Texto.empty()) RxMemoryData->FieldByName(Campo)->SetAsFloat(ValorXML(Texto));
}

// Writes ProdutoPara: its handlers fill the material columns and post the row, which is put back
// into edit for the rest of the mapping.
void TQuadroImportacaoXml::AtribuiProduto(const std::string& Material) {
    RxMemoryData->FieldByName("ProdutoPara")->SetAsString(Material);
    if (RxMemoryData->State() == dsBrowse) RxMemoryData->Edit();
}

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
    d->FieldByName("ProdutoValorLiquido")->SetAsFloat(d->FieldByName("ProdutoValor")->AsFloat());

    Q_BuscaParametroImport->Close();
    Q_BuscaParametroImport->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
    Q_BuscaParametroImport->ParamByName("DESCRICAO")->SetAsString("FRETE");
    Q_BuscaParametroImport->Open();
    TDataSet* p = Q_BuscaParametroImport;
    const std::string cfopDe = TextoEm(inf, "ide/CFOP");
    auto icms = [&] {
        LeImpostosCTe(Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
    };
    if (!p->IsEmpty()) {
        IdClassificacaoFiscal = static_cast<int>(p->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger());
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        d->FieldByName("UnidadeMedida")->SetAsString(p->FieldByName("UNIDADE_MEDIDA")->AsString());
        AtribuiProduto(p->FieldByName("CODIGO_MATERIAL")->AsString());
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
            if (temIcms) d->FieldByName("IcmsPara")->SetAsString(icmsPara);
            // The parameter gives the rate; the base and value are the carrier's own, without
            // them the item would carry a rate with no tax while the cost deducts it.
            ValorNaColuna(Imp.BaseICMS, "BaseCalculoIcms");
            ValorNaColuna(Imp.ValorICMS, "ValorIcms");
            btnVisualizaRegrasImpostos->SetVisible(false);
        }
    } else {
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        IdClassificacaoFiscal = 0;
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        bool temCfop = false, temIcms = false, temIpi = false;
        std::string cfopPara = DeParaCategoria(Q_NatOperacao, cfopDe, categoria, &temCfop);
        icms();
        std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, categoria, &temIcms);
        d->FieldByName("IpiDe")->SetAsString(Imp.CstIPI);
        std::string ipiPara = DeParaCategoria(Q_IPIPara, CodigoSituacao(Imp.CstIPI), categoria, &temIpi);
        auto achado = [](bool tem, const std::string& v) { return tem ? std::optional<std::string>(v) : std::nullopt; };
        ImpostosComponenteSemParametro(vImpostoEntradaAutomatico, achado(temCfop, cfopPara), achado(temIcms, icmsPara),
                                       achado(temIpi, ipiPara));
    }
    if (d->State() == dsBrowse) d->Edit();
    for (const char* c : {"ValorFrete", "DescontoItem", "DespesasAcessorias"}) d->FieldByName(c)->SetAsFloat(0);
    d->FieldByName("UnidadeMedida")->SetAsString("");
    d->Post();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    LeICMSNFe(imposto->Get_ICMS(), T);
    LeIPINFe(imposto->Get_IPI(), T);
    LeCOFINSNFe(imposto->Get_COFINS(), T);
    LePISNFe(imposto->Get_PIS(), T);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::LeImpostosCTe(TTextosImpostoItem& T) {
    vs::xml_import::LeICMSCTe(DocXMLCTe->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), T);
}

std::vector<IXMLNodePtr> TQuadroImportacaoXml::ItensNFe() {
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "NFe/infNFe");
    // Items are walked as elements, so an item list never gains an element by being read.
    std::vector<IXMLNodePtr> itens;
    for (IXMLNodePtr det = PrimeiroFilho(inf, "det"); det; det = ProximoIrmao(det, "det")) itens.push_back(det);
    QuantidadeItensDocumento = static_cast<int>(itens.size());
    return itens;
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::MapeiaItensNFe(double categoria) {
    TDataSet* d = RxMemoryData;
    const std::vector<IXMLNodePtr> itens = ItensNFe();
    // The category's mappings of a code, read once per code: the items of a document share a
    // few CFOPs and situations, and nothing writes the mappings while they are read.
    std::map<std::pair<TQuery*, std::string>, std::pair<bool, std::string>> deParaLidos;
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
    struct TPisCofinsPara {
        bool achou = false;
        double aliquotaPis = 0, aliquotaCofins = 0;
        std::string para;
    };
    std::map<std::string, TPisCofinsPara> pisCofinsLidos;
    // The supplier's learned products for every code of the document, in one statement.
    struct TAprendido {
        int classificacao = 0;
        double fornecedor = 0;
        std::string material;
    };
    std::map<std::string, TAprendido> aprendidos;
    {
        importacao_xml::sql::TValores codigos;
        std::set<std::string> vistos;
        for (const IXMLNodePtr& det : itens) {
            const std::string codigo = TextoEm(det, "prod/cProd");
            if (!codigo.empty() && vistos.insert(codigo).second)
                codigos.push_back({"C" + std::to_string(codigos.size() + 1), Variant(codigo)});
        }
        if (!codigos.empty()) {
            const int n = static_cast<int>(codigos.size());
            codigos.push_back({"CNPJ", Variant(CNPJEmitente)});
            importacao_xml::sql::TConsulta q(SQL_MateriaisFornecedor(n), codigos);
            TField* codigo = q->Fields[0];
            TField* material = q->FieldByName("CODIGO_MATERIAL");
            TField* fornecedor = q->FieldByName("CODIGO_FORNECEDOR");
            TField* classificacao = q->FieldByName("ID_CLASSIFICACAO_FISCAL");
            for (q->First(); !q->Eof(); q->Next())
                aprendidos.emplace(codigo->AsString(), TAprendido{static_cast<int>(classificacao->AsInteger()),
                                                                  fornecedor->AsFloat(), material->AsString()});
        }
    }
    // And the conversions of those materials, which the product's columns ask for each item.
    if (lidosMapeamento && !aprendidos.empty()) {
        importacao_xml::sql::TValores materiais;
        std::set<double> vistos;
        for (const auto& [codigo, a] : aprendidos) {
            const double m = NumeroDe(Variant(a.material));
            if (vistos.insert(m).second) materiais.push_back({"M" + std::to_string(materiais.size() + 1), Variant(m)});
        }
        importacao_xml::sql::TConsulta q(SQL_ConversoesMateriais(static_cast<int>(materiais.size())), materiais);
        TField* material = q->Fields[0];
        TField* unidade = q->Fields[1];
        TField* fator = q->Fields[2];
        for (q->First(); !q->Eof(); q->Next())
            lidosMapeamento->fatores.emplace(std::pair{material->AsFloat(), unidade->AsString()}, fator->AsFloat());
        lidosMapeamento->todosFatores.insert(vistos.begin(), vistos.end());
        {
            importacao_xml::sql::TValores valores = materiais;
            valores.push_back({"E", Variant(CodigoEmpresa)});
            importacao_xml::sql::TConsulta m(SQL_MateriaisMapeamento(static_cast<int>(materiais.size())), valores);
            for (m->First(); !m->Eof(); m->Next()) {
                TLidosMapeamento::TMaterial l;
                l.aplicacao = m->FieldByName("APLICACAO_DIRETA")->Value();
                l.nome = m->FieldByName("DESCRICAO")->AsString();
                l.unidade = m->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString();
                l.disponivel = m->FieldByName("SITUACAO")->AsString() == "D";
                if (!m->FieldByName("PROPRIO")->IsNull()) {
                    TDestinoMaterial d;
                    d.achou = true;
                    d.direta = static_cast<int>(m->FieldByName("DIRETA")->AsFloat());
                    d.almoxarifado = m->FieldByName("ALMOXARIFADO")->AsFloat();
                    d.empresa = m->FieldByName("CODIGO_EMPRESA")->AsFloat();
                    l.proprio = d;
                }
                lidosMapeamento->materiais.emplace(m->Fields[0]->AsFloat(), std::move(l));
            }
        }
        importacao_xml::sql::TConsulta u(SQL_UnidadesConversaoMateriais(static_cast<int>(materiais.size())), materiais);
        for (u->First(); !u->Eof(); u->Next())
            lidosMapeamento->unidadesConversao.emplace(u->Fields[0]->AsFloat(), u->Fields[1]->AsString());
        lidosMapeamento->todosMateriais.insert(vistos.begin(), vistos.end());
    }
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
        // The product element's children are walked once for the dozen values read of them.
        const TFilhosXML prod(PrimeiroFilho(det, "prod"));
        auto P = [&](const char* c) { return prod.TextoEm(c); };
        // 1. Supplier values
        d->Append();
        d->FieldByName("ProdutoDe")->SetAsString(Corta(P("cProd"), 20));
        d->FieldByName("ProdutoDescricao")->SetAsString(Corta(P("xProd"), 40));
        d->FieldByName("id_item")->SetAsInteger(StrToInt(det->GetAttribute("nItem")));
        ValorNaColuna(P("qCom"), "ProdutoQtde");
        d->FieldByName("UnidadeMedida")->SetAsString(Corta(P("uCom"), 20));
        ValorNaColuna(P("vUnCom"), "ProdutoUnitario");
        ValorNaColuna(P("vProd"), "ProdutoValor");
        ValorNaColuna(P("vFrete"), "ValorFrete");
        ValorNaColuna(P("vDesc"), "DescontoItem");
        ValorNaColuna(P("vOutro"), "DespesasAcessorias");
        const std::string cfopDe = P("CFOP");
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        // 2. Net value
        double liquido = d->FieldByName("ProdutoValor")->AsFloat();
        double desconto = d->FieldByName("DescontoItem")->AsFloat(), despesas = d->FieldByName("DespesasAcessorias")->AsFloat();
        if (desconto > 0) liquido -= desconto;
        if (despesas > 0) liquido += despesas;
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(ArredondaCasas(liquido, 2));
        // 3. Company product
        const auto aprendido = aprendidos.find(P("cProd"));
        const bool produto = aprendido != aprendidos.end();
        double fornecedorProduto = 0;
        std::string materialProduto;
        if (produto) {
            IdClassificacaoFiscal = aprendido->second.classificacao;
            fornecedorProduto = aprendido->second.fornecedor;
            materialProduto = aprendido->second.material;
            AtribuiProduto(materialProduto);
        } else {
            IdClassificacaoFiscal = 0;
            for (const char* c : {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
                d->FieldByName(c)->Clear();
        }
        // 4. CFOP
        bool temCfop = false;
        const std::string cfopPara = dePara(Q_NatOperacao, cfopDe, &temCfop);
        // 5. ICMS
        LeImpostosItemNFe(i, Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        bool temIcms = false;
        const std::string icmsPara = dePara(Q_STIcmsPara, Imp.CstICMS, &temIcms);
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(true, false, false);
            ColunasSTRetidoEFCP(true);
        } else {
            d->FieldByName("CfopPara")->SetAsString(temCfop ? cfopPara : std::string());
            d->FieldByName("IcmsPara")->SetAsString(temIcms ? icmsPara : std::string());
        }
        // 6. IPI
        d->FieldByName("IpiDe")->SetAsString(SemMenosUm(Imp.CstIPI));
        bool temIpi = false;
        const std::string ipiPara = dePara(Q_IPIPara, CodigoSituacao(Imp.CstIPI), &temIpi);
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(false, true, false);
        } else {
            d->FieldByName("IpiPara")->SetAsString(temIpi ? ipiPara : std::string());
            if (Imp.CstIPI.empty() && produto) {
                Q_UltimoLancamento->Close();
                Q_UltimoLancamento->ParamByName("CODIGO_FORNECEDOR")->SetAsFloat(fornecedorProduto);
                Q_UltimoLancamento->ParamByName("CODIGO_MATERIAL")->SetAsString(materialProduto);
                Q_UltimoLancamento->ParamByName("CODIGO_NATUREZA_OPERACAO")->SetAsString(cfopPara);
                Q_UltimoLancamento->Open();
                if (!Q_UltimoLancamento->IsEmpty())
                    d->FieldByName("IpiPara")->SetAsString(Q_UltimoLancamento->FieldByName("SITUACAO_TRIBUTARIA_IPI")->AsString());
            }
        }
        // 7. PIS/COFINS: the column shows the COFINS situation the mapping is read for.
        d->FieldByName("CofinsDe")->SetAsString(SemMenosUm(Imp.CstCOFINS));
        if (vImpostoEntradaAutomatico) {
            AplicaRegrasAutomaticas(false, false, true);
            btnVisualizaRegrasImpostos->SetVisible(true);
        } else {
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
                    if (a <= 0) return;
                    d->FieldByName(campoAliq)->SetAsFloat(a);
                    double base = d->FieldByName(campoBase)->AsFloat();
                    if (base == 0) base = d->FieldByName("ProdutoValorLiquido")->AsFloat();
                    d->FieldByName(campoBase)->SetAsFloat(ArredondaCasas(base, 2));
                    d->FieldByName(campoValor)->SetAsFloat(ArredondaCasas(a * base / 100.0, 2));
                    permiteAlterarAliqPISCOFINS = true;
                };
                padrao(pisCofins.aliquotaPis, "AliquotaPis", "BaseCalculoPIS", "ValorPIS");
                padrao(pisCofins.aliquotaCofins, "AliquotaCofins", "BaseCalculoCofins", "ValorCofins");
                d->FieldByName("CofinsPara")->SetAsString(pisCofins.para);
            } else {
                d->FieldByName("CofinsPara")->SetAsString("");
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
                double ipi = ValorXML(Imp.ValorIPI);
                d->FieldByName("ValorIPI")->SetAsFloat(ipi);
                d->FieldByName("ProdutoValorLiquido")
                    ->SetAsFloat(ArredondaCasas(d->FieldByName("ProdutoValorLiquido")->AsFloat() + ipi, 2));
                if (const double basePis = d->FieldByName("BaseCalculoPIS")->AsFloat(); basePis != 0)
                    d->FieldByName("BaseCalculoPIS")->SetAsFloat(ArredondaCasas(basePis + ipi, 2));
            }
            btnVisualizaRegrasImpostos->SetVisible(false);
        }
        // 9.
        d->Post();
    }
}

// The retained-ST and FCP texts of the item into their columns. The ST the issuer charged stays
// in the charged columns (rules off) and the retained columns take the ST retained earlier in
// the chain; under the automatic rules, which copy no charged amounts, the retained columns
// take the charged ST when the item has no retained one.
void TQuadroImportacaoXml::ColunasSTRetidoEFCP(bool Automatico) {
    TDataSet* d = RxMemoryData;
    const bool retido = !Imp.ValorICMSSTRet.empty() || !Imp.BaseICMSSTRet.empty();
    if (retido || !Automatico) {
        ValorNaColuna(Imp.AliquotaICMSSTRet, "ALIQUOTA_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.BaseICMSSTRet, "BASE_CALCULO_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.ValorICMSSTRet, "VALOR_ICMS_ST_RETIDO");
    } else {
        ValorNaColuna(Imp.AliquotaICMSST, "ALIQUOTA_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.BaseICMSST, "BASE_CALCULO_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.AliquotaICMSReducaoST, "ALIQUOTA_RED_ICMS_ST_RETIDO");
        ValorNaColuna(Imp.ValorICMSST, "VALOR_ICMS_ST_RETIDO");
    }
    ValorNaColuna(Imp.BaseCalculoFCPST, "BASE_CALCULO_FCP_ST");
    ValorNaColuna(Imp.AliquotaCalculoFCPST, "ALIQUOTA_CALCULO_FCP_ST");
    ValorNaColuna(Imp.ValorFCPST, "VALOR_FCP_ST");
    ValorNaColuna(Imp.BaseCalculoFCPSTRet, "BASE_CALCULO_FCP_ST_RET");
    ValorNaColuna(Imp.AliquotaCalculooFCPSTRet, "ALIQUOTA_CALCULO_FCP_ST_RET");
    ValorNaColuna(Imp.ValoroFCPSTRet, "VALOR_FCP_ST_RET");
    if (!Automatico) {
        if (!Imp.ValorICMSSTRet.empty() && ValorXML(Imp.ValorICMSSTRet) != 0)
            d->FieldByName("FORMATO_ICMS_ST_RETIDO")->SetAsFloat(1);
        else
            d->FieldByName("FORMATO_ICMS_ST_RETIDO")->Clear();
    }
}

void TQuadroImportacaoXml::MontaRegraCfop() {
    std::string cfopDe = RxMemoryData->FieldByName("CfopDe")->AsString();
    double n = 0;
    TryStrToFloat(cfopDe, n);
    cfopDe = FloatToStr(n);
    std::string sql =
        "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
        "WHERE OPERACAO = 'E'";
    auto restringe = [&](char digito) {
        sql += std::string(" AND SUBSTR(CODIGO_NATUREZA_OPERACAO, 1, 1) = '") + digito + "'";
    };
    if (vTipoDocumentoXML == "NFe") {
        char primeiro = cfopDe.empty() ? '0' : cfopDe[0];
        ExisteRegraNFE = primeiro == '5' || primeiro == '6' || primeiro == '7';
        if (primeiro == '5') restringe('1');
        if (primeiro == '6') restringe('2');
        if (primeiro == '7') restringe('3');
        SQLRegraCFOPNFE = sql;
        return;
    }
    ExisteRegraCTE = true;
    if (UF != UfDestinatario) {
        restringe(UF == "EX" ? '3' : '2');
    } else if (vPermiteTrasporteInterestadual == 1) {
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
    q->ParamByName("UF")->SetAsString(UfDestinatario);
    q->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(NumeroDe(edt_CategoriaEntrada->EditValue()));
    q->Open();
    return !q->IsEmpty();
}

// After the save's item insert of a CT-e: records the category's parameter for the item
// description once per import form.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::gravaParametrosCte() { GravaParametroCteDoItem(); }

void TQuadroImportacaoXml::GravaParametroCteDoItem() {
    if (vParametroCteGravado) return;
    const std::string descricao = UpperCase(RxMemoryData->FieldByName("ProdutoDescricao")->AsString());
    const double categoria = NumeroDe(SeqCategoriaEntrada());
    if (!Q_parametros_cte->Active() || Q_parametros_cte->IsEmpty()) {
        Q_parametros_cte->Close();
        Q_parametros_cte->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(categoria);
        Q_parametros_cte->ParamByName("DESCRICAO")->SetAsString(descricao);
        Q_parametros_cte->Open();
    }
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
    auto txt = [&](const char* campo) {
        const std::string t = importacao_xml::sql::Txt(item, campo);
        return t.empty() ? Variant::Null() : Variant(t);
    };
    auto num = [&](const char* campo) { return Variant(importacao_xml::sql::Num(item, campo)); };
    const Variant unidade = txt("UnidadeMaterial");
    q->ParamByName("CODIGO_MATERIAL")->SetValue(num("ProdutoPara"));
    q->ParamByName("UNIDADE_MEDIDA")->SetValue(VarIsNull(unidade) ? txt("UnidadeMedida") : unidade);
    q->ParamByName("CST_ICMS")->SetValue(txt("IcmsPara"));
    q->ParamByName("ALIQUOTA_ICMS")->SetValue(num("AliquotaIcms"));
    q->ParamByName("CST_IPI")->SetValue(txt("IpiPara"));
    q->ParamByName("ALIQUOTA_IPI")->SetValue(num("AliquotaIPI"));
    q->ParamByName("CST_PIS_COFINS")->SetValue(txt("CofinsPara"));
    q->ParamByName("ALIQUOTA_PIS")->SetValue(num("AliquotaPis"));
    q->ParamByName("ALIQUOTA_COFINS")->SetValue(num("AliquotaCofins"));
    q->ExecSQL();
    vParametroCteGravado = true;
}

void TQuadroImportacaoXml::RxMemoryDataIcmsParaChange(TField*) {
    if (vTipoDocumentoXML == "NFe") {
        cxGrid1DBBandedTableViewAliqICMS->Options.Editing = false;
        return;
    }
    std::string tipo = VarToStr(BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA", "CODIGO_TIPO_TRIBUTACAO",
                                           "CODIGO_SITUACAO_TRIBUTARIA", "",
                                           Variant(RxMemoryData->FieldByName("IcmsPara")->AsString())));
    if (tipo != "1") RxMemoryData->FieldByName("AliquotaIcms")->SetAsFloat(0);
    cxGrid1DBBandedTableViewAliqICMS->Options.Editing = tipo == "1";
}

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
    if (permiteAlterarAliqPISCOFINS) editavel = true;
    cxGrid1DBBandedTableViewAliqPIS->Options.Editing = editavel;
    cxGrid1DBBandedTableView1ColumnALQCOFINS->Options.Editing = editavel;
}

void TQuadroImportacaoXml::RxMemoryDataAfterOpen(TDataSet*) {
    for (const char* c : {"AliquotaIcms", "AliquotaIPI", "ALIQUOTA_CALCULO_FCP_ST", "ALIQUOTA_CALCULO_FCP_ST_RET"})
        RxMemoryData->FieldByName(c)->DisplayFormat = ",00.00";
    for (const char* c : {"AliquotaPis", "AliquotaCofins"}) RxMemoryData->FieldByName(c)->DisplayFormat = ",00.0000";
}
