/*
 * Shows, read-only and side by side, the ICMS, IPI and PIS/COFINS rules whose ids the caller
 * passes in. The constructor builds the same chain three times: a query by rule id, its data
 * source, a group box and a grid. ChamaTela stores the three ids and opens the window modally;
 * FormShow then binds each id to its query and opens it. The formats are set on each opening,
 * since the fields exist just from then on.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"

#include "platform/rtl/Math.h"

TF_Nota_Entrada_Detalhe_Item_RegrasImposto* F_Nota_Entrada_Detalhe_Item_RegrasImposto = nullptr;

namespace {

using TLinhas = std::initializer_list<std::pair<const char*, const char*>>;

// SQL expression that turns the establishment code into its label; null and other codes give an
// empty text. It refers to the alias r, so a query that uses it must name the rule table r, and it
// carries no column alias of its own.
const char* const kNatureza =
    "DECODE(NVL(r.natureza_estabelecimento, 0), 1, 'Distribuidor', 2, 'Fabricante', 3, 'Operador Logístico', 4,"
    " 'Importador', '')";

}  // namespace

// Prepares the three blocks but reads no data. The rule ids aren't known yet; they arrive with
// ChamaTela.
TF_Nota_Entrada_Detalhe_Item_RegrasImposto::TF_Nota_Entrada_Detalhe_Item_RegrasImposto(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_Item_RegrasImposto");
    SetCaption("Regras de Impostos de Entrada");
    B_Sair->SetHint("Fechar a janela");
    // Builds one tax block. The query, data source, box and grid are taken as references to
    // pointers, so the lambda fills the form's own members. linhas gives the grid's fields and
    // titles in display order, and taxas the fields to show with two decimals.
    auto consulta = [&](const char* nome, const std::string& sql, TQuery*& q, TDataSource*& ds, const char* titulo,
                        TGroupBox*& g, TDBGrid*& grade, const char* nomeGrade, TLinhas linhas,
                        std::initializer_list<const char*> taxas) {
        q = NovoComponente<TQuery>(this, nullptr, nome);
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        // nome + 2 skips the "Q_" prefix, so "Q_IPI" gives "DS_IPI" and "GroupBoxIPI". A name
        // passed in must therefore begin with two characters that can be dropped.
        ds = NovoComponente<TDataSource>(this, nullptr, std::string("DS_") + (nome + 2));
        ds->SetDataSet(q);
        g = NovoComponente<TGroupBox>(this, this, std::string("GroupBox") + (nome + 2));
        g->SetCaption(titulo);
        grade = NovoComponente<TDBGrid>(this, g, nomeGrade);
        grade->SetDataSource(ds);
        grade->SetReadOnly(true);
        for (auto [campo, cap] : linhas) {
            TColumn* c = grade->Columns()->Add();
            c->SetFieldName(campo);
            c->Title()->SetCaption(cap);
        }
        // The names are copied because an initializer_list just points at a temporary array that
        // ends with the call, while AfterOpen runs much later, when FormShow opens the query. The
        // handler captures the vector by value for the same reason.
        std::vector<std::string> formatos(taxas.begin(), taxas.end());
        q->AfterOpen = [formatos](TDataSet* d) {
            // FindField returns null for a name the query doesn't have, so a misspelt rate is
            // skipped without an error and just keeps its default format.
            for (const std::string& f : formatos)
                if (TField* c = d->FindField(f)) c->DisplayFormat = "#,0.00";
            // Dates are found by their type instead of by name, so the validity dates and the
            // creation and change dates of all three rules get the same format without being
            // listed.
            for (int i = 0; i < d->FieldCount(); ++i)
                if (d->Fields[i]->DataType() == ftDateTime || d->Fields[i]->DataType() == ftDate)
                    d->Fields[i]->DisplayFormat = "dd/mm/yyyy hh:mm";
        };
    };
    // The inner join means a rule whose category is missing gives no row, while a missing NCM
    // leaves just that cell empty. In difal_forma_calculo, 'D' gives "Base Dupla" and any other
    // value, null included, "Base Única". EXISTS answers the monophase question without
    // multiplying the rule's row. The text is joined with + because kNatureza is a pointer, which
    // can't be merged like neighbouring literals. Rates left out of the last list, such as
    // ALIQUOTA_DESTINO and ALIQUOTA_AD_REM_ICMS_RET_ANT, keep the field's default format.
    consulta("Q_ICMS",
             std::string("SELECT /*PRG #1757*/ r.*, 0 selecionado, c.descricao descricao_categoria_entrada, cf.codigo_ncm, ") +
                 kNatureza +
                 " descricao_natureza,"
                 " DECODE(NVL(r.enquadramento_estabelecimento, 0), 1, 'Consumidor', 2, 'Simples Nacional', '') descricao_enquadramento,"
                 " CASE WHEN r.difal_forma_calculo = 'D' THEN 'Base Dupla (Por Dentro)' ELSE 'Base Única (Por Fora)' END"
                 " descricao_difal_forma_calculo,"
                 " CASE WHEN EXISTS (SELECT 1 FROM kodru_fis.situacao_tributaria s WHERE s.codigo_situacao_tributaria ="
                 " r.codigo_situacao_tributaria AND NVL(s.tributacao_monofasica, 0) = 1) THEN 'Sim' ELSE 'Não' END"
                 " tributacao_monofasica,"
                 " CASE WHEN r.motivo_reducao_ad_rem IS NULL THEN 'Outros' ELSE 'Transporte coletivo de passageiros' END"
                 " desc_motivo_reducao_ad_rem"
                 "  FROM kodru_fis.parametro_imp_ent_icms r"
                 "  JOIN kodru_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = r.sequencial_categoria_entrada"
                 "  LEFT JOIN kodru_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = r.id_classificacao_fiscal"
                 " WHERE r.id_parametro_imp_ent_icms = :id_parametro_imp_ent_icms",
             Q_ICMS, DS_ICMS, " ICMS ", GroupBoxICMS, cxDBVerticalGrid1, "cxDBVerticalGrid1",
             {{"ID_PARAMETRO_IMP_ENT_ICMS", "Código Regra"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", "Código Categoria"},
              {"DESCRICAO_CATEGORIA_ENTRADA", "Categoria"}, {"UF_ORIGEM", "UF Origem"}, {"UF_DESTINO", "UF Destino"},
              {"DESCRICAO_NATUREZA", "Natureza"}, {"DESCRICAO_ENQUADRAMENTO", "Enquadramento"}, {"CODIGO_NCM", "NCM"},
              {"DATA_INICIAL", "Data Inicial"}, {"DATA_FINAL", "Data Final"}, {"CODIGO_NATUREZA_OPERACAO", "CFOP"},
              {"CODIGO_SITUACAO_TRIBUTARIA", "CST"}, {"ALIQUOTA", "Alíquota"}, {"ALIQUOTA_REDUCAO", "Redução"},
              {"PERC_ST_INTERNO", "ST Interna"}, {"PERC_ST_MVA", "ST MVA"}, {"PERC_ST_REDUCAO", "ST Redução"},
              {"ALIQUOTA_DIFERIMENTO", "Alíquota Diferimento"}, {"USUARIO_CRIACAO", "Usuário Criação"},
              {"DATA_CRIACAO", "Data Criação"}, {"USUARIO_ALTERACAO", "Usuário Alteração"},
              {"DATA_ALTERACAO", "Data Alteração"}, {"ALIQUOTA_ORIGEM", "Alíquota Origem"},
              {"ALIQUOTA_ICMS_INTERNO", "Alíq. ICMS Interno"}, {"ALIQUOTA_DIFERENCIAL", "Alíquota Diferencial"},
              {"DESCRICAO_DIFAL_FORMA_CALCULO", "Forma Cálculo"}, {"TRIBUTACAO_MONOFASICA", "Monofásico"},
              {"DESC_MOTIVO_REDUCAO_AD_REM", "Motivo Redução ad rem"}, {"ALIQUOTA_DESTINO", "Percentual Destino"},
              {"ALIQUOTA_AD_REM_ICMS_RET_ANT", "Alíq.ad rem ICMS Retido Ant."}},
             {"ALIQUOTA", "ALIQUOTA_REDUCAO", "PERC_ST_INTERNO", "PERC_ST_MVA", "PERC_ST_REDUCAO", "ALIQUOTA_DIFERIMENTO",
              "ALIQUOTA_DIFERENCIAL", "ALIQUOTA_ORIGEM", "ALIQUOTA_ICMS_INTERNO"});
    // An IPI rule may name a supplier. The LEFT JOIN keeps a rule without one and leaves its CNPJ
    // and Razão Social empty.
    consulta("Q_IPI",
             "SELECT /*PRG #1757*/ r.*, c.descricao descricao_categoria_entrada, f.razao_social, f.cgc, cf.codigo_ncm"
             "  FROM kodru_fis.parametro_imp_ent_ipi r"
             "  JOIN kodru_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = r.sequencial_categoria_entrada"
             "  LEFT JOIN kodru_mat.fornecedor f ON f.id_entidade = r.id_entidade"
             "  LEFT JOIN kodru_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = r.id_classificacao_fiscal"
             " WHERE r.id_parametro_imp_ent_ipi = :id_parametro_imp_ent_ipi",
             Q_IPI, DS_IPI, " IPI ", GroupBoxIPI, cxDBVerticalGrid3, "cxDBVerticalGrid3",
             {{"ID_PARAMETRO_IMP_ENT_IPI", "Código Regra"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", "Código Categoria"},
              {"DESCRICAO_CATEGORIA_ENTRADA", "Categoria"}, {"ID_ENTIDADE", "Fornecedor"}, {"CGC", "CNPJ"},
              {"RAZAO_SOCIAL", "Razão Social"}, {"CODIGO_NCM", "NCM"}, {"DATA_INICIAL", "Data Inicial"},
              {"DATA_FINAL", "Data Final"}, {"CODIGO_SITUACAO_TRIBUTARIA", "CST"}, {"ALIQUOTA", "Alíquota"},
              {"USUARIO_CRIACAO", "Usuário Criação"}, {"DATA_CRIACAO", "Data Criação"},
              {"USUARIO_ALTERACAO", "Usuário Alteração"}, {"DATA_ALTERACAO", "Data Alteração"}},
             {"ALIQUOTA"});
    // One rule row holds both the PIS and the COFINS rate, so a single id serves the two taxes.
    // The enquadramento codes have their own meaning here: 1 is "Pessoa Jurídica", whereas in the
    // ICMS query 1 is "Consumidor". The two DECODE lists can't be shared.
    consulta("Q_PISCOFINS",
             "SELECT /*PRG #1757*/ r.*, c.descricao descricao_categoria_entrada, f.razao_social, f.cgc, cf.codigo_ncm,"
             " DECODE(NVL(r.enquadramento_estabelecimento, 0), 1, 'Pessoa Jurídica', 2, 'Pessoa Física', 3,"
             " 'Consumidor Final', '') descricao_enquadramento"
             "  FROM kodru_fis.parametro_imp_ent_piscofins r"
             "  JOIN kodru_mat.categoria_nota_entrada c ON c.sequencial_categoria_entrada = r.sequencial_categoria_entrada"
             "  LEFT JOIN kodru_mat.fornecedor f ON f.id_entidade = r.id_entidade"
             "  LEFT JOIN kodru_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = r.id_classificacao_fiscal"
             " WHERE r.id_parametro_imp_ent_piscofins = :id_parametro_imp_ent_piscofins",
             Q_PISCOFINS, DS_PISCOFINS, " PIS/COFINS ", GroupBoxPISCOFINS, cxDBVerticalGrid2, "cxDBVerticalGrid2",
             {{"ID_PARAMETRO_IMP_ENT_PISCOFINS", "Código Regra"}, {"SEQUENCIAL_CATEGORIA_ENTRADA", "Código Categoria"},
              {"DESCRICAO_CATEGORIA_ENTRADA", "Categoria"}, {"ID_ENTIDADE", "Fornecedor"}, {"CGC", "CNPJ"},
              {"RAZAO_SOCIAL", "Razão Social"}, {"DESCRICAO_ENQUADRAMENTO", "Enquadramento"}, {"CODIGO_NCM", "NCM"},
              {"DATA_INICIAL", "Data Inicial"}, {"DATA_FINAL", "Data Final"}, {"CODIGO_BASE_CREDITO", "Base de Crédito"},
              {"CODIGO_TIPO_CREDITO", "Tipo de Crédito"}, {"CODIGO_SITUACAO_TRIBUTARIA", "CST"},
              {"ALIQUOTA_PIS", "Alíquota PIS"}, {"ALIQUOTA_COFINS", "Alíquota COFINS"},
              {"CREDITO_PRESUMIDO", "Crédito Presumido"}, {"USUARIO_CRIACAO", "Usuário Criação"},
              {"DATA_CRIACAO", "Data Criação"}, {"USUARIO_ALTERACAO", "Usuário Alteração"},
              {"DATA_ALTERACAO", "Data Alteração"}},
             {"ALIQUOTA_PIS", "ALIQUOTA_COFINS", "CREDITO_PRESUMIDO"});

}

// Loads the three rules on each showing, so a window that is shown again displays the ids of the
// latest ChamaTela.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // Each tuple joins a query with the name of its own parameter and the id to look for. The name
    // must match the one in that query's WHERE. An id that matches no rule opens an empty result,
    // and the other two blocks still load.
    for (auto [q, p, v] : {std::tuple{Q_ICMS, "id_parametro_imp_ent_icms", vID_ParametroICMS},
                           std::tuple{Q_IPI, "id_parametro_imp_ent_ipi", vID_ParametroIPI},
                           std::tuple{Q_PISCOFINS, "id_parametro_imp_ent_piscofins", vID_ParametroPISCOFINS}}) {
        q->Close();
        q->ParamByName(p)->SetAsFloat(v);
        q->Open();
    }
    // Lays out the boxes for the current width at once, without waiting for the user to resize the
    // window.
    FormResize(Sender);
}

// Spreads the three boxes over the width of the window, leaving each one's top and height as they
// are. The ICMS box, which has the most rows, gets 50 pixels more than the others.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormResize(TObject*) {
    // For a Width of 1000: 900 / 3 = 300, less 30 gives w = 270. ICMS then runs from 10 to 330,
    // IPI from 340 to 610 and PIS/COFINS from 620 to 890.
    int w = static_cast<int>(Trunc((Width() - 100) / 3.0)) - 30;
    GroupBoxICMS->SetBounds(10, GroupBoxICMS->Top(), w + 50, GroupBoxICMS->Height());
    // Each box starts 10 pixels after the right edge of the one before, read back from that box,
    // so the three calls must stay in left-to-right order.
    GroupBoxIPI->SetBounds(GroupBoxICMS->Left() + GroupBoxICMS->Width() + 10, GroupBoxIPI->Top(), w, GroupBoxIPI->Height());
    GroupBoxPISCOFINS->SetBounds(GroupBoxIPI->Left() + GroupBoxIPI->Width() + 10, GroupBoxPISCOFINS->Top(), w,
                                 GroupBoxPISCOFINS->Height());
}

// Entry point for callers: takes the ids of the ICMS, IPI and PIS/COFINS rules, in that order, and
// returns once the user has closed the window. All three are plain doubles, so the compiler won't
// notice two swapped arguments.
void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI,
                                                            double ID_ParametroPISCOFINS) {
    // The ids must be stored before ShowModal, because FormShow reads them while the window is
    // opening.
    vID_ParametroICMS = ID_ParametroICMS;
    vID_ParametroIPI = ID_ParametroIPI;
    vID_ParametroPISCOFINS = ID_ParametroPISCOFINS;
    ShowModal();
    Close();
}
