// The Bradesco PagFor and HSBC tabs of the payment-modality form: their fixed modality lists,
// the sub-page each modality shows with the fields it opens or locks, the PagFor DOC/TED panel
// and the favoured-party and purpose defaults of both tabs.
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/ui/Buttons.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"

using namespace vs::payables;

namespace vs::payables {

// Each row gives the list text, the code stored, the sub-page, its caption, the effect flags, the
// fields to write and whether those are written on new records alone. Row order matters: the combo
// box is filled in this order and ListaModalidadeChange uses its index to find the row, so index 4
// must stay TED CIP, code 07, in both places.
const std::vector<TModalidadeLista>& ModalidadesPagFor() {
    static const std::vector<TModalidadeLista> l = {
        {"Crédito Conta Corrente", "01", "TabSheet_cc", "Crédito em Conta Corrente",
         apValorEditavel | apTipoDocumento | apLimpaInstrucao, {{"TIPO_DOCUMENTO", "05"}}, true},
        {"Cheque OP - Ordem Pagamento", "02", "TabSheet_ChequeOp", "", apValorLeitura, {}, false},
        {"DOC - Documento Ordem de Crédito", "03", "TabSheet_doc", "DOC - Documento de Ordem de Crédito",
         apValorEditavel | apDocTed, {}, false},
        {"Crédito Conta Corrente Real Time", "05", "TabSheet_cc", "Crédito em Conta Corrente Real Time",
         apValorEditavel | apHoraSaldo, {}, false},
        {"TED CIP", "07", "TabSheet_doc", "TED CIP", apValorLeitura | apDocTed | apHoraSaldo, {{"CAMPO_LIVRE", "C"}}, true},
        {"TED STR", "08", "TabSheet_doc", "TED STR", apValorEditavel | apDocTed | apHoraSaldo, {}, false},
        {"Título de Terceiro (Boleto Bancário)", "31", "TabSheet_terceiro", "", apValorLeitura, {}, false},
        {"Rastreamento de Titulo (DDA)", "30", "TabDDA", "Rastreamento de Titulos (DDA)", 0, {}, false},
    };
    return l;
}

// Codes mean something else here than in the PagFor list: 07 is a payroll cheque, not TED CIP, and
// 30 is a collection title, not DDA. A code must therefore be looked up together with its bank.
// The last row is a blank choice with an empty code, which ListaModalidadeChange ignores.
const std::vector<TModalidadeLista>& ModalidadesHsbc() {
    static const std::vector<TModalidadeLista> l = {
        {"Crédito Conta Corrente", "01", "TabSheet1", "Crédito em Conta Corrente", apBanco399, {{"TIPO_CONTA", "1"}}, true},
        {"Crédito Administrativo", "02", "TabSheet1", "Crédito Administrativo", apContaLeitura | apBanco399, {}, false},
        {"DOC - Documento de Crédito", "03", "TabSheet1", "DOC - Documento de Ordem de Crédito", 0, {}, false},
        {"Crédito em Conta Poupança", "05", "TabSheet1", "Crédito em Conta Poupança", apAgenciaLeitura | apBanco399,
         {{"TIPO_CONTA", "2"}}, false},
        {"Emissão de Cheque Salário", "07", "TabSheet1", "Emissão de Cheque Salário",
         apAgenciaLeitura | apContaLeitura | apBanco399, {}, false},
        {"Arrecadação de Tributos Federais", "34", "TabSheet1", "Arrecadação de Tributos Federeais",
         apAgenciaLeitura | apContaLeitura | apFinalidadeLeitura | apInss | apBanco399, {{"FINALIDADE_DOC", "95"}}, false},
        {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30", "TabSheet2",
         "Liquidação de Títulos em Carteira de Cobrança no HSBC", apBoleto399, {{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}},
         false},
        {"Liquidação de Títulos em Carteira em outros Bancos", "31", "TabSheet2",
         "Liquidação de Títulos em Carteira de Cobrança em outros Bancos", apSemBoleto399,
         {{"TIPO_CONTA", "1"}, {"FINALIDADE_DOC", "1"}}, false},
        {" ", "", "", "", 0, {}, false},
    };
    return l;
}

}  // namespace vs::payables

namespace {

const TModalidadeLista* ModalidadeDaLista(const std::vector<TModalidadeLista>& Lista, const std::string& Codigo) {
    // Without this test an empty code would match the blank last row of the HSBC list and return a
    // row that has no page. The pointer returned for a match points into a static list, so it
    // stays valid after the call.
    if (Codigo.empty()) return nullptr;
    for (const auto& m : Lista)
        if (Codigo == m.Codigo) return &m;
    return nullptr;
}

}  // namespace

// Builds the controls of both tabs in code and wires their events. The names given here are a
// contract: ArranjaModalidade and the click handlers find the controls by these strings, so a
// renamed control must be renamed there too. The main tabs, PageControl2, TabSheet_cc and
// TabSheet1 are looked up, not created, and must exist before this runs. The helper lambdas
// capture by reference because they are used only during the call; the event handlers outlive it
// and so capture by value.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaPagForHsbc() {
    TDataSource* ds = DS_Titulo_Modalidade;
    auto dbedit = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        return e;
    };
    auto grupo = [this](TWinControl* pai, const char* nome, const char* titulo, const char* campo, const TItensGrupo& itens) {
        return GrupoDB(pai, nome, campo, itens, titulo);
    };
    auto rotulo = [&](TWinControl* pai, const char* nome, const char* texto) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(texto);
        return l;
    };
    // The combo shows the stored description, while the index handed to ListaModalidadeChange
    // selects the row, and through it the code.
    auto lista = [&](TWinControl* pai, const char* nome, int banco, const std::vector<TModalidadeLista>& itens) {
        auto* c = NovoComponente<TDBComboBox>(this, pai, nome);
        c->SetStyle(csDropDownList);
        for (const auto& i : itens) c->Items()->Add(i.Texto);
        c->SetDataSource(ds);
        c->SetDataField("DESCRICAO_MODALIDADE");
        c->OnChange = [this, c, banco](TObject*) { ListaModalidadeChange(banco, c->ItemIndex()); };
        // the list changes only by picking an entry
        c->OnKeyDown = [](TObject*, Word& k, TShiftState) { k = 0; };
        c->OnKeyPress = [](TObject*, char32_t& k) { k = 0; };
        return c;
    };
    auto pesquisa = [&](TWinControl* pai, const char* nome, TDBEdit* edit, std::function<void()> depois) {
        auto* b = NovoComponente<TSpeedButton>(this, pai, nome);
        b->SetHint("Pesquisa Banco");
        // The follow-up runs only when the search reports a bank picked, so a cancelled search
        // leaves the bank name alone.
        b->OnClick = [this, edit, depois](TObject*) {
            if (PesquisaBancoFornecedor(edit)) depois();
        };
        edit->OnKeyDown = [this, b](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, b); };
        return b;
    };
    // a favoured name typed on these tabs makes the favoured party a person
    auto pessoaFisica = [this](TObject*) {
        if (!Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
    };

    // ---- Bradesco PagFor
    auto* bradesco = Controle<TTabSheet>("TabBradesco");
    auto* pags = Controle<TPageControl>("PageControl2");
    // These three pages must be made before the lookups of TabSheet_doc, TabSheet_ChequeOp and
    // TabDDA further down. Joining them to PageControl2 also puts them among the pages that
    // ArranjaModalidade shows and hides.
    for (const char* nome : {"TabSheet_doc", "TabSheet_ChequeOp", "TabDDA"}) {
        auto* t = NovoComponente<TTabSheet>(this, pags, nome);
        t->SetPageControl(pags);
    }
    lista(bradesco, "DBComboBox1", 237, ModalidadesPagFor());
    auto* nome = dbedit(bradesco, "DBEdit32", "RAZAO_SOCIAL_FAVORECIDO");
    nome->SetCharCase(ecUpperCase);
    nome->OnExit = pessoaFisica;
    dbedit(bradesco, "DBEdit33", "CNPJ_CPF_FAVORECIDO");
    auto* cc = Controle<TTabSheet>("TabSheet_cc");
    auto* bancoCc = dbedit(cc, "DBEdit19", "CODIGO_BANCO_FORNECEDOR");
    // With false the lookup runs for a blank code too, so emptying the bank also refreshes the
    // name; the HSBC edit passes true and keeps the old name in that case.
    bancoCc->OnExit = [this](TObject*) { NomeBancoCredito(false); };
    pesquisa(cc, "SpeedButton2", bancoCc, [this] { NomeBancoCredito(false); });
    rotulo(cc, "Label45", "Tipo de Documento");
    // The second string of each pair is the value stored. Modality 01 writes 05 on a new record,
    // so this group then starts at "Outros".
    grupo(cc, "AdrockRadioGroup5", "", "TIPO_DOCUMENTO",
          {{"Nota Fiscal / Fatura", "01"}, {"Fatura", "02"}, {"Nota Fiscal", "03"}, {"Duplicata", "04"}, {"Outros", "05"}});
    // TIPO_CONTA holds one digit here but two digits in the group of the DOC/TED page, which is
    // bound to the same field; the exit handler of the purpose group there deals with the
    // difference.
    grupo(cc, "AdrockDBRadioGroup7", "Tipo Conta", "TIPO_CONTA", {{"1 - Conta Corrente", "1"}, {"2 - Poupança", "2"}});
    rotulo(cc, "Label3", "Hora Consulta Saldo");
    dbedit(cc, "AdrockDBDateTimeEdit1", "HORA_CONSULTA_SALDO");
    auto* doc = Controle<TTabSheet>("TabSheet_doc");
    auto* bancoDoc = dbedit(doc, "DBEdit26", "CODIGO_BANCO_FORNECEDOR");
    pesquisa(doc, "SpeedButton3", bancoDoc, [this] {
        // DBEdit19 sits on the account page but is bound to the same bank field as DBEdit26, so
        // its text tells whether a bank is filled in.
        if (!Trim(Controle<TDBEdit>("DBEdit19")->Text()).empty()) NomeBancoCredito(false);
    });
    auto* tipo = grupo(doc, "AdrockRadioGroup2", "Tipo DOC/TED", "CAMPO_LIVRE",
                       {{"C (Outra Titularidade)", "C"}, {"D (Mesma Titularidade)", "D"}});
    tipo->OnClick = [this](TObject* s) { AdrockRadioGroup2Click(s); };
    // Two purpose groups share this page and one shows at a time: this one for "C",
    // AdrockRadioGroup4 for "D". AdrockRadioGroup2Click does the switching.
    auto* finalidade = grupo(doc, "AdrockRadioGroup3", "Finalidade", "FINALIDADE_DOC",
                             {{"Crédito em Conta Corrente", "1"}, {"Pagamento de Aluguel/Condomínios", "2"},
                              {"Pagamento de Duplicatas/Títulos", "3"}, {"Pagamento de Dividendos", "4"},
                              {"Pagamento de Mensalidades Escolares", "5"}, {"Pagamento de Salários", "6"},
                              {"Pagamento de Fornec/Honor.", "7"}, {"Operações de Câmbio/Fundos/Bolsa Valores", "8"},
                              {"Repasse Arrec./Pagto Tributos", "9"}, {"Transferência Internac. em Reais", "10"},
                              {"DOC/TED para Poupança", "11"}, {"DOC/TED para Depósito Judicial", "12"},
                              {"Pensão Alimentícia", "13"}, {"Restituição de Imposto de Renda", "14"}, {"Outros", "99"}});
    // the same-holder purposes belong to the title itself
    auto* finalidadeTitulo = grupo(doc, "AdrockRadioGroup4", "Finalidade", "FINALIDADE_DOC",
                                   {{"Crédito em Conta Corrente", "1"}, {"DOC para Depósito Judicial", "12"}});
    // Without the title form the group keeps the data source it was built with.
    if (F_Titulo_Pagar) finalidadeTitulo->SetDataSource(F_Titulo_Pagar->DS_TituloPagar);
    auto* contaDoc = grupo(doc, "AdrockDBRadioGroup1", "Tipo Conta", "TIPO_CONTA",
                           {{"Conta Corrente Individual", "01"}, {"Conta Poupança Individual", "02"},
                            {"Cota Depósito judicial/Dep. consignação Individual", "03"}, {"Conta Corrente Conjunta", "11"},
                            {"Conta Poupança Conjunta", "12"}, {"Conta depósito judicial/Dep. consignação conjunta", "13"}});
    rotulo(doc, "Label2", "Hora Consulta Saldo");
    auto* hora = dbedit(doc, "AdrockDBDateTimeEdit4", "HORA_CONSULTA_SALDO");
    // The exit handlers form a chain that fills gaps: the balance hour leads to the type, the type
    // to the purpose, the purpose to the account type. A purpose already set ends this step
    // without moving the focus.
    tipo->OnExit = [this, finalidade, finalidadeTitulo](TObject*) {
        if (!Campo("FINALIDADE_DOC").empty()) return;
        Define("FINALIDADE_DOC", Variant("1"));
        // Both groups offer value 1, so the default is valid in whichever of them is visible.
        Foca(finalidade->Visible() ? static_cast<TWinControl*>(finalidade) : finalidadeTitulo);
    };
    finalidade->OnExit = [this, contaDoc](TObject*) {
        const std::string t = Campo("TIPO_CONTA");
        // The values 1 and 2 come from one-digit groups such as the one on the account page and
        // are not in this page's list, so they count as missing. Both turn into 01, while a
        // two-digit value such as 13 is kept.
        if (!t.empty() && t != "1" && t != "2") return;
        Define("TIPO_CONTA", Variant("01"));
        Foca(contaDoc);
    };
    hora->OnExit = [this, tipo](TObject*) {
        const std::string c = Campo("CAMPO_LIVRE");
        // CAMPO_LIVRE is also the free text of the DDA page, so it can hold something other than C
        // or D; such text is replaced by C here. The focus goes to the type group in either case.
        if (c != "C" && c != "D") Define("CAMPO_LIVRE", Variant("C"));
        Foca(tipo);
    };
    dbedit(Controle<TTabSheet>("TabSheet_ChequeOp"), "Edit1", "INSTRUCAO");
    auto* dda = Controle<TTabSheet>("TabDDA");
    dbedit(dda, "DBEdit_Rastreamento", "CODIGO_RASTREAMENTO");
    auto* painel = NovoComponente<TPanel>(this, dda, "Panel14");
    dbedit(painel, "DBEdit_Moeda", "MOEDA");
    // This is the same column that holds C or D on the DOC/TED page; here it takes up to 25
    // characters.
    dbedit(painel, "DBEdit_CampoLivreDDA", "CAMPO_LIVRE")->SetMaxLength(25);
    dbedit(painel, "DBEdit_DigitoDDA", "DIGITO_CODIGO_BARRA");
    dbedit(painel, "DBEdit_Reconhecimento", "RECONHECIMENTO_DIVIDA")->SetMaxLength(2);
    dbedit(painel, "DBEdit_Alegacao", "CODIGO_MOTIVO_ALEGACAO")->SetMaxLength(4);

    // ---- HSBC
    auto* hsbc = Controle<TTabSheet>("TabHSBC");
    lista(hsbc, "DBComboBox2", 399, ModalidadesHsbc());
    dbedit(hsbc, "DBEdit3", "VALOR");
    auto* nomeHsbc = dbedit(hsbc, "DBEdit4", "RAZAO_SOCIAL_FAVORECIDO");
    nomeHsbc->SetCharCase(ecUpperCase);
    nomeHsbc->OnExit = pessoaFisica;
    // leaving the account type or the favoured document with no purpose pays a supplier
    auto fornecedores = [this](TObject*) {
        // The value 20 is "Pagamento de Fornecedores" in AdrockDBRadioGroup12. The handler serves
        // two controls: whichever is left first sets the purpose, and the other then finds it
        // filled.
        if (Campo("FINALIDADE_DOC").empty()) Define("FINALIDADE_DOC", Variant("20"));
    };
    dbedit(hsbc, "DBEdit5", "CNPJ_CPF_FAVORECIDO")->OnExit = fornecedores;
    auto* t1 = Controle<TTabSheet>("TabSheet1");
    auto* bancoHsbc = dbedit(t1, "DBEdit6", "CODIGO_BANCO_FORNECEDOR");
    bancoHsbc->OnExit = [this](TObject*) { NomeBancoCredito(true); };
    pesquisa(t1, "SpeedButton8", bancoHsbc, [this] { NomeBancoCredito(true); });
    dbedit(t1, "DBEdit7", "CODIGO_AGENCIA_FORNECEDOR");
    dbedit(t1, "DBEdit9", "DIGITO_AGENCIA_FORNECEDOR");
    dbedit(t1, "DBEdit8", "CONTA_CORRENTE_FORNECEDOR");
    dbedit(t1, "DBEdit10", "DIGITO_CONTA_FORNECEDOR");
    grupo(t1, "AdrockDBRadioGroup6", "Tipo Conta", "TIPO_CONTA", {{"1 - Conta Corrente", "1"}, {"2 - Poupança", "2"}})->OnExit =
        fornecedores;
    grupo(t1, "AdrockDBRadioGroup8", "Câmara", "CODIGO_COMPENSACAO", {{"DOC", "700"}, {"TED", "018"}});
    rotulo(t1, "Label17", "Código Pagamento INSS");
    auto* inss = dbedit(t1, "DBEdit11", "CODIGO_PARAMETRO_PAG_INSS");
    auto* inssTexto = NovoComponente<TDBText>(this, t1, "DBText4");
    inssTexto->SetDataSource(ds);
    inssTexto->SetDataField("DESCRICAO_PARAMETRO_PAG_INSS");
    auto* inssBotao = NovoComponente<TSpeedButton>(this, t1, "SpeedButton9");
    // the INSS code's description, silently (an unknown code keeps the id)
    auto inssExit = [this](TObject*) {
        // An empty or zero code returns before any lookup, so the description and id stay as they
        // were.
        if (Campo("CODIGO_PARAMETRO_PAG_INSS").empty() || MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->AsFloat() == 0) return;
        try {
            auto r = BuscaRegistro("KODRU_RH.PARAMETRO_PAGAMENTO_INSS", "DESCRICAO, ID_PARAMETRO_PAGAMENTO_INSS", "CODIGO", "",
                                   MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->Value());
            // A code that is not found empties the description. When the lookup throws, the empty
            // handler below lets the user go on and the stored description stays.
            Define("DESCRICAO_PARAMETRO_PAG_INSS", Variant(r ? r->ParamByName("DESCRICAO")->AsString() : std::string()));
            if (r) Define("ID_PARAMETRO_PAGAMENTO_INSS", Variant(r->ParamByName("ID_PARAMETRO_PAGAMENTO_INSS")->AsString()));
        } catch (Exception&) {
        }
    };
    inss->OnExit = inssExit;
    inss->OnKeyDown = [this, inssBotao](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, inssBotao); };
    inssBotao->OnClick = [this, inss, inssExit](TObject*) {
        // The exit handler is called by hand so that the description and id follow the picked code
        // at once, without waiting for the edit to lose the focus.
        if (PesquisaParametroINSS(inss)) inssExit(inss);
    };
    // This group and the boleto modalities share FINALIDADE_DOC. Picking modality 34 stores 95,
    // the "Guia da Previdência Social" entry, and ArranjaModalidade then makes the group read-only
    // so the value cannot be changed here.
    grupo(t1, "AdrockDBRadioGroup12", "Tipo de Serviço", "FINALIDADE_DOC",
          {{"Pagamento de Dividendos", "10"}, {"Pagamento de Fornecedores", "20"},
           {"Paramento de Tributos de Impostos", "22"}, {"Pagamento de Empréstimos", "34"},
           {"Pagamento de Comissões", "36"}, {"Pagamento de Lojistas", "40"},
           {"Pagamento Despesas Viajante em Trânsito", "60"}, {"Pag. Adiantamento/Acerto despesa de Viagens", "61"},
           {"Reembolso de Despesas", "62"}, {"Reembolso Autorizado", "70"},
           {"Pagamento de Benefícios (Complementação Aposentaria/Pensão)", "90"},
           {"Pagamento Assistência Médica/Odontológica", "91"}, {"Pagamento PIS/PASEP", "92"},
           {"Pagamento da Guia da Previdência Social", "95"}, {"Pagamento Salário", "30"},
           {"Pagamento Adiantamento Salário", "31"}, {"Pagamento Décimo Terceiro", "32"}, {"Pagamento de Férias", "33"},
           {"Pagamento Aposentadoria/Outras", "39"}});
}

// BANCO_CREDITO: the supplier bank's name, empty when none; errors are ignored.
void TF_Titulo_Pagar_Detalhe_Modalidade::NomeBancoCredito(bool SoPreenchido) {
    if (!MainTable) return;
    TField* banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
    // With SoPreenchido a null or zero bank leaves BANCO_CREDITO untouched. Without it the lookup
    // runs regardless, and a null result is stored as an empty string.
    if (SoPreenchido && (banco->IsNull() || banco->AsFloat() == 0)) return;
    try {
        Define("BANCO_CREDITO", Variant(VarToStr(BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", banco->Value()))));
    } catch (Exception&) {
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Click(TObject*) {
    // Index 1 is "D (Mesma Titularidade)". Index 0 and no selection at all (-1) both show the full
    // purpose list. The sender is not used, which lets ArranjaModalidade call this directly.
    const bool mesma = Controle<TDBRadioGroup>("AdrockRadioGroup2")->ItemIndex() == 1;
    Controle<TDBRadioGroup>("AdrockRadioGroup3")->SetVisible(!mesma);
    Controle<TDBRadioGroup>("AdrockRadioGroup4")->SetVisible(mesma);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ListaModalidadeChange(int Banco, int Indice) {
    const auto& lista = Banco == 399 ? ModalidadesHsbc() : ModalidadesPagFor();
    // The range test comes first because it protects the two lookups by index; -1, meaning nothing
    // selected, stops there. The blank HSBC row has an empty code and stops at the last test,
    // leaving the record as it was.
    if (Indice < 0 || Indice >= static_cast<int>(lista.size()) || !*lista[static_cast<size_t>(Indice)].Codigo) return;
    const TModalidadeLista& m = lista[static_cast<size_t>(Indice)];
    // The code and description are stored before the page is arranged. For HSBC index 5, for
    // example, this writes 34 and its text, then opens TabSheet1 with the INSS controls. The final
    // true marks a choice by the user, which permits the field writes that a mere display skips.
    Define("MODALIDADE_PAGAMENTO", Variant(m.Codigo));
    Define("DESCRICAO_MODALIDADE", Variant(m.Texto));
    ArranjaModalidade(Banco, m.Codigo, true);
}

// Turns a modality code into a page layout: it finds the row, shows its sub-page, writes the row's
// defaults where allowed, and then applies the effect flags in a separate branch per bank. Escolha
// tells a fresh pick from a plain redisplay. HSBC writes its defaults only on a pick, whereas
// PagFor also writes them on redisplay of a new record.
void TF_Titulo_Pagar_Detalhe_Modalidade::ArranjaModalidade(int Banco, const std::string& Modalidade, bool Escolha) {
    const TModalidadeLista* m = ModalidadeDaLista(Banco == 399 ? ModalidadesHsbc() : ModalidadesPagFor(), Modalidade);
    const TAbaBanco* aba = AbaDoBanco(Banco, Banco == 237 ? "" : leiaute_pagfor);
    // An unknown or empty code, a bank without a tab or a missing table leaves the form as it
    // stands.
    if (!m || !aba || !MainTable) return;
    auto* pags = Controle<TPageControl>(aba->Paginas);
    auto* alvo = Controle<TTabSheet>(m->Pagina);
    // Pages are matched by pointer, so exactly the target keeps its tab. This is done before the
    // page is activated, so that the target is already visible by then.
    for (int i = 0; i < pags->PageCount(); ++i) pags->Pages(i)->SetTabVisible(pags->Pages(i) == alvo);
    pags->SetVisible(true);
    pags->SetActivePage(alvo);
    // Several codes share a page (TabSheet1 serves six), so the caption has to be set on every
    // call. Rows with an empty caption are the only users of their page and keep its own title.
    if (*m->Legenda) alvo->SetCaption(m->Legenda);
    const unsigned e = m->Efeitos;
    const bool novo = MainTable->State() == dsInsert;
    // Two tests decide the defaults. The outer one needs an editable form and either a pick or a
    // PagFor row marked for new records; the inner one holds marked rows back unless the record is
    // being inserted. So picking HSBC 05 on an existing record sets TIPO_CONTA to 2, while picking
    // HSBC 01 there writes nothing.
    if (Editavel() && (Escolha || (Banco == 237 && m->GravaSoNovo)))
        for (const auto& [campo, valor] : m->Grava)
            if (!m->GravaSoNovo || novo) Define(campo, Variant(valor));
    // This is the field itself, not a copy of its value, so the tests below see a bank written or
    // cleared earlier in the same call.
    TField* banco = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
    auto mostra = [this](std::initializer_list<const char*> nomes, bool v) {
        for (const char* n : nomes) Controle<TControl>(n)->SetVisible(v);
    };
    if (Banco == 237) {
        // A row with neither flag leaves the value edit as the previous modality set it: DDA (30)
        // after a boleto (31) stays read-only.
        if (e & (apValorLeitura | apValorEditavel)) DBEdit_Valor->SetReadOnly(e & apValorLeitura);
        // INSTRUCAO is the field edited on the cheque page; modality 01 is the one that clears it,
        // so no cheque text stays behind a current-account credit.
        if (e & apLimpaInstrucao) Limpa({"INSTRUCAO"});
        // Modalities 01 and 05 share this page: 01 shows the document type and 05 the balance
        // hour. Both pairs are set each time, so what the other modality showed disappears.
        if (alvo->Name() == "TabSheet_cc") {
            mostra({"Label45", "AdrockRadioGroup5"}, e & apTipoDocumento);
            mostra({"Label3", "AdrockDBDateTimeEdit1"}, e & apHoraSaldo);
        }
        if (e & apDocTed) {
            for (const char* g : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"})
                Controle<TDBRadioGroup>(g)->SetEnabled(true);
            // The click handler is run by hand so that the visible purpose group agrees with the
            // current type even though nobody clicked it.
            AdrockRadioGroup2Click(this);
            // The two TED modalities, 07 and 08, show the balance hour; DOC (03) hides it.
            mostra({"Label2", "AdrockDBDateTimeEdit4"}, e & apHoraSaldo);
        }
        if (Modalidade == "31" && banco->AsFloat() > 0) AtualizaBancoFornecedor(*aba, false);
        // The DDA panel needs a known bank other than Bradesco: 341 shows it, while 237 and an
        // empty bank hide it.
        if (Modalidade == "30") Controle<TPanel>("Panel14")->SetVisible(!banco->IsNull() && banco->AsFloat() != 237);
        return;
    }
    if (alvo->Name() == "TabSheet2") {
        // Modality 30 is for titles held at HSBC itself, so a pick fills an empty bank with 399
        // but keeps one already entered. Modality 31 is for other banks and clears 399. Going from
        // 30 to 31 therefore empties the bank, and the refresh after it is skipped.
        if (Escolha && (e & apBoleto399) && banco->IsNull()) Define("CODIGO_BANCO_FORNECEDOR", Variant(399));
        if (Escolha && (e & apSemBoleto399) && banco->AsFloat() == 399) Limpa({"CODIGO_BANCO_FORNECEDOR"});
        if (!banco->IsNull()) AtualizaBancoFornecedor(*aba, false);
        return;
    }
    // The colour follows the lock, and passing false undoes both, so each call must cover all four
    // edits. Modality 05 locks the agency, 02 the account, 07 and 34 both, and 01 and 03 neither.
    auto trava = [this](std::initializer_list<const char*> nomes, bool leitura) {
        for (const char* n : nomes) {
            auto* x = Controle<TDBEdit>(n);
            x->SetReadOnly(leitura);
            x->SetColor(leitura ? clMenu : clWindow);
        }
    };
    trava({"DBEdit7", "DBEdit9"}, e & apAgenciaLeitura);
    trava({"DBEdit8", "DBEdit10"}, e & apContaLeitura);
    Controle<TDBRadioGroup>("AdrockDBRadioGroup12")->SetReadOnly(e & apFinalidadeLeitura);
    mostra({"Label17", "DBEdit11", "DBText4", "SpeedButton9"}, e & apInss);
    // Everything above affects the controls only, apart from the row defaults; the writes below
    // change the record and so must not run when a stored modality is merely displayed.
    if (!Escolha) return;
    // Of the modalities on this page only 34 carries an INSS code, so picking another drops the
    // code and id it may have left.
    if (!(e & apInss)) Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
    if (e & apBanco399) {
        // An empty bank becomes 399 and one already entered is kept. This must come before the
        // name lookup, which reads the bank from the record. DOC (03) lacks the flag, so its bank
        // is left for the user to fill in.
        if (banco->IsNull()) Define("CODIGO_BANCO_FORNECEDOR", Variant(399));
        NomeBancoCredito(true);
    }
}
