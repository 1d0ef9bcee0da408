// The entry category of an invoice and what it switches in the editor: tabs, order groups, the
// counterpart kind, document model, species, series and numbering, and the transport panel.

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

namespace {

// Applies an invoice's entry category to the editor. The category arrives from the search dialog
// or from the typed field, and both routes end in DBEdit28Exit, which reads the category's row and
// turns its flags into header values, form members and visible or enabled controls. Along the way
// it hands the row to AplicaNumeracao for species, series and number, and near the end it calls
// atualizaPainelTransporte, which locks or frees the transport fields through bloqueiaTransporte
// and liberaTransporte. The steps share the header dataset, the open Q_Parametros and the form's
// members, so their order matters: later steps read what earlier ones wrote, and the remembered
// category is updated only after the transport panel has compared against it.
bool Um(TDataSet* d, const char* campo) { return Num(d, campo) == 1; }

// The comparison is on exact text, so an empty model or one with padding is not a transport model.
bool ModeloTransporte(const std::string& m) { return m == "57" || m == "63" || m == "67"; }

}  // namespace

void TF_Nota_Entrada_Detalhe_Novo::b_categoriaClick(TObject* Sender) {
    TDataSet* cab = Cabecalho();
    if (EmEdicao()) {
        Poe(cab, "CODIGO_FUNCIONARIO", Variant::Null());
        Poe(cab, "NOME", Variant::Null());
    }
    // The search opens only when the category field can take focus; a disabled or hidden field
    // ends the click here.
    if (!DBEdit28->CanFocus()) return;
    DBEdit28->SetFocus();
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(std::string("SELECT /*PRG #1754*/ t.descricao \"Descrição\", t.Sequencial_Categoria_Entrada \"Código\" "
                                                     "FROM KODRU_MAT.Categoria_Nota_Entrada t WHERE ") +
                                         kCategoriaPermitidaUsuario);
    // Points at the second column of the SELECT, the category code. Reordering the columns without
    // changing this number would put the description into SEQUENCIAL_CATEGORIA_ENTRADA below.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    // With nothing chosen, the current category stays and none of its rules are applied again.
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetValue(v);
    // The value was set from code, so the exit handling is run by hand. Sender is passed on as it
    // came: unless it is DBEdit28 itself, the focus jump near the end of that method is skipped.
    DBEdit28Exit(Sender);
}

// Keeps the plate label and its two edits in step. DBEdit28Exit sets the same three itself,
// together with the carrier and modality controls.
void TF_Nota_Entrada_Detalhe_Novo::exibePlacaVeiculo(bool Visivel) {
    lblPlaca->SetVisible(Visivel);
    DBEdit14->SetVisible(Visivel);
    DBEdit15->SetVisible(Visivel);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit28Exit(TObject* Sender) {
    // Works in two stages. The parameters and three category members are refreshed in any state of
    // the form; everything after the EmEdicao test writes to the header or rearranges the screen
    // and runs only while editing.
    TDataSet* cab = Cabecalho();
    Variant categoria = cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value();
    const Variant empresa = cab->FieldByName("CODIGO_EMPRESA")->Value();
    // The show's own call finds them open for this company a moment ago.
    if (parametrosDoShow_.IsNull() || !Q_Parametros->Active() || !(parametrosDoShow_ == empresa) ||
        !(Q_Parametros->ParamByName("CODIGO_EMPRESA")->Value() == empresa)) {
        // Closed before the parameter changes, so that the reopened query holds the row of the
        // invoice's current company.
        Q_Parametros->Close();
        Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
        Q_Parametros->Open();
    }
    {
        TConsultaTemp c("SELECT /*PRG #1754*/ IMPRIME_NOTA_DEVOLUCAO, NOTA_TRANSFERENCIA_ICMS, NFE_ESTORNO "
                        "FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :CODIGO_CATEGORIA",
                        {{"CODIGO_CATEGORIA", categoria}});
        // An unknown category returns no row and leaves these three members at their earlier
        // values. v_atualiza_boletim is the inverse of the flag: IMPRIME_NOTA_DEVOLUCAO 0 gives
        // true, 1 gives false.
        if (!c.q->IsEmpty()) {
            v_atualiza_boletim = Num(c.q, "IMPRIME_NOTA_DEVOLUCAO") == 0;
            NFE_transferenciaICMS = static_cast<int>(Num(c.q, "NOTA_TRANSFERENCIA_ICMS"));
            NFeEstorno = static_cast<int>(Num(c.q, "NFE_ESTORNO"));
        }
    }
    if (!EmEdicao()) return;
    // Hidden up front and shown again only inside the block that needs a category row, so an
    // unknown category leaves the tab hidden.
    tsDocumentosRelacionados->SetTabVisible(false);

    // Separates defaults from stored data: values guarded by this flag are filled in on a new
    // invoice only, so reopening an old one for editing does not overwrite them.
    bool insercao = cab->State() == dsInsert;
    TField* fcat = cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA");
    // On an existing invoice the name is looked up again only if the category differs from the one
    // stored; otherwise the saved NOME_CATEGORIA stays.
    if (insercao || VarToStr(fcat->OldValue()) != VarToStr(fcat->Value())) {
        TConsultaTemp n(std::string("SELECT /*PRG #1754*/ t.descricao, t.nota_complemento FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA t "
                                    "WHERE t.SEQUENCIAL_CATEGORIA_ENTRADA = :C AND ") +
                            kCategoriaPermitidaUsuario,
                        {{"C", categoria}});
        // No row means that the code does not exist or that this user may not use it. Both cases
        // blank the name.
        if (n.q->IsEmpty()) {
            Poe(cab, "NOME_CATEGORIA", Variant(""));
            Poe(cab, "NOTA_COMPLEMENTO", Variant::Null());
        } else {
            Poe(cab, "NOME_CATEGORIA", n.q->FieldByName("DESCRICAO")->Value());
            Poe(cab, "NOTA_COMPLEMENTO", n.q->FieldByName("NOTA_COMPLEMENTO")->Value());
        }
    }

    // The outer join keeps categories that have no document model; their model columns come back
    // null. The series is used as it is when the model has no format, otherwise it is formatted as
    // a number: 1 with the format 000 becomes " 001", and LTRIM drops the sign's blank to leave
    // "001".
    TConsultaTemp c(
        "SELECT /*PRG #1754*/ CN.*, MDE.CODIGO CODIGO_MODELO_DOCUMENTO_EFD, MDE.DESCRICAO DESC_MODELO_DOCUMENTO_EFD, "
        "DECODE(MDE.FORMATO_SERIE, NULL, MDE.SERIE_PADRAO, LTRIM(TO_CHAR(TO_NUMBER(MDE.SERIE_PADRAO), MDE.FORMATO_SERIE))) SERIE_PADRAO_MODELO "
        "FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_FIS.MODELO_DOCUMENTO_EFD MDE "
        "WHERE CN.ID_MODELO_DOCUMENTO_EFD = MDE.ID_MODELO_DOCUMENTO_EFD(+) AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = :C",
        {{"C", categoria}});
    TDataSet* cat = c.q;
    // vCalculoFaturamento is a callback that may be unset, so it is tested before the call.
    // Without it the auxiliary quantity is off, just as for any method other than METODO_M.
    bool metodoM = lista_.vCalculoFaturamento && lista_.vCalculoFaturamento() == "METODO_M";
    vInformarQtdeAuxMovEstoque = metodoM ? static_cast<int>(Num(cat, "INFORMAR_QTDE_AUX_MOV_ESTOQUE")) : 0;

    if (!cat->IsEmpty()) {
        vNFE_Produtor_Rural = static_cast<int>(Num(cat, "NFE_PRODUTOR_RURAL"));
        utiliza_registroc100 = static_cast<int>(Num(cat, "EFD_REGISTROC100"));
        vObrigatorioTituloPagar = static_cast<int>(Num(cat, "OBRIGATORIO_TITULO_PAGAR"));
        vRealizaApontamentoRetornoNotaRemessa = static_cast<int>(Num(cat, "REALIZAR_APONTAMENTO_RET_REM"));
        utilizaQuantidadeCaixa = static_cast<int>(Num(cat, "UTILIZA_QUANTIDADE_CAIXA"));
        valida_comissao = Um(cat, "VALIDA_COMISSAO");
        valida_comissao_compra = Um(cat, "VALIDA_COMISSAO_COMPRA");
        valida_fechamento_frete_compra = Um(cat, "VALIDA_FECHAMENTO_FRETE_COMPRA");
        vNF_Frete = static_cast<int>(Num(cat, "FRETE"));
        FsolicitarBoletimOcorrencia = static_cast<int>(Num(cat, "SOLICITAR_BOLETIM_OCORRENCIA"));
        if (insercao) {
            Poe(cab, "EH_FRETE", cat->FieldByName("FRETE")->Value());
            Poe(cab, "CREDITO_CIAP", cat->FieldByName("CREDITO_CIAP")->Value());
            Poe(cab, "EXIGE_OS_MNT_APLICACAO_DIRETA", cat->FieldByName("EXIGE_OS_MNT_APLICACAO_DIRETA")->Value());
        }
        // Written on edits as well as inserts, so the invoice follows the category's current print
        // flag.
        Poe(cab, "IMPRIME_NOTA", Variant(Num(cat, "IMPRIME_NOTA_DEVOLUCAO")));
        if (insercao) {
            Poe(cab, "CODIGO_MODELO_DOCUMENTO", cat->FieldByName("CODIGO_MODELO_DOCUMENTO_EFD")->Value());
            Poe(cab, "DESCRICAO_MODELO_DOCUMENTO", cat->FieldByName("DESC_MODELO_DOCUMENTO_EFD")->Value());
            Poe(cab, "ID_MODELO_DOCUMENTO_EFD", cat->FieldByName("ID_MODELO_DOCUMENTO_EFD")->Value());
            // Only a starting value: the rural producer rule below and AplicaNumeracao may each
            // replace the series afterwards.
            Poe(cab, "SERIE", cat->FieldByName("SERIE_PADRAO_MODELO")->Value());
            // Remembers the model just written, so atualizaPainelTransporte sees the same model on
            // a new invoice and only a change of category counts as a change there.
            v_codigo_modelo_documento_old = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
        }
        ExibeChaveAcesso();
        v_credito_icms_ativo_permanente = static_cast<int>(Num(cat, "CREDITO_ICMS_ATIVO_PERMANENTE"));
        // The parameters are reopened to read the current row. AplicaNumeracao repeats this
        // assignment after the model's defaults, which would otherwise replace the rural species
        // and series.
        if (vNFE_Produtor_Rural == 1) {
            Q_Parametros->Close();
            Q_Parametros->Open();
            Poe(cab, "ESPECIE", Q_Parametros->FieldByName("ESPECIE_NFE_ENT_PRODUTOR_RURAL")->Value());
            Poe(cab, "SERIE", Q_Parametros->FieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL")->Value());
        }
        TDBEdit* totais[] = {DBEdit7, DBEdit8, DBEdit9, DBEdit29, DBEdit10};
        bool creditoAtivo = Um(cat, "CREDITO_ICMS_ATIVO_PERMANENTE");
        // The five totals are zeroed as well as locked, on existing invoices too. Picking a
        // category without this flag unlocks them but does not bring the amounts back.
        if (creditoAtivo)
            for (const char* campo : {"TOTAL_PRODUTOS", "DESCONTOS", "DESPESAS_ACESSORIAS", "VALOR_SERVICO", "VALOR_TOTAL"})
                Poe(cab, campo, Variant(0));
        for (TDBEdit* e : totais) {
            e->SetEnabled(!creditoAtivo);
            Cor(e, !creditoAtivo);
        }
        // Both tests come from the same column, one asking for 1 and the other for 0. With 0 the
        // buttons work, with 1 they are off, and with a value such as 2 the totals stay open while
        // the buttons are still off.
        for (TControl* b : std::initializer_list<TControl*>{b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
            b->SetEnabled(!creditoAtivo && v_credito_icms_ativo_permanente == 0);
        grd_Titulo_Pagar->SetEnabled(true);

        // Hidden first and shown only for an ICMS transfer category, using the member loaded at
        // the top of this method.
        grpInformacoesfisco->SetVisible(false);
        grpInformacoesfisco->SetWidth(GroupBox4->Width() / 2);
        if (NFE_transferenciaICMS == 1) grpInformacoesfisco->SetVisible(true);
        PnRecepcao->SetVisible(Um(cat, "SOLICITA_NUMERO_RECEPCAO"));
        Estoque = static_cast<int>(Num(cat, "ESTOQUE"));
        TabSheetFrete->SetTabVisible(false);

        bool frete = Um(cat, "FRETE");
        // This step can show the panel but does not hide it: a category without freight leaves it
        // as it was.
        pnDistribuicaoFinanceiraTopo->SetVisible(frete || pnDistribuicaoFinanceiraTopo->Visible());
        lblUFDestino->SetVisible(frete);
        cbUFDestino->SetVisible(frete);
        if (frete) {
            Q_UF->Close();
            Q_UF->Open();
        } else {
            // Without freight the destination state has no visible field, so its value is cleared
            // rather than saved unseen.
            Q_UF->Close();
            Poe(cab, "UF_DESTINO", Variant::Null());
        }

        bool livro = Um(cat, "LIVRO_FISCAL"), debito = Um(cat, "CONTA_DEBITO");
        TabSheetImpostos->SetTabVisible(livro || debito);
        // With only CONTA_DEBITO set, the tab shows grbOutrosImpostos, and GrIcmsIpi joins it only
        // if INCLUIR_ESC_PIS_COFINS is also 1. When neither flag is set the tab is hidden and its
        // groups are left alone.
        if (livro || debito) {
            GrIcmsIpi->SetVisible(livro || Um(cat, "INCLUIR_ESC_PIS_COFINS"));
            grbOutrosImpostos->SetVisible(debito);
        }
        TabSheetEquipamento->SetTabVisible(Um(cat, "INFORMAR_EQUIPAMENTO_ITEM"));
        TabInvoice->SetTabVisible(Um(cat, "UTILIZA_INVOICE"));

        // The order group: the first that matches wins.
        if (Um(cat, "SOLICITAR_BOLETIM_OCORRENCIA")) {
            GroupBox6->SetVisible(true);
            GroupBox1->SetVisible(false);
            gbOrdemAbastecimento->SetVisible(false);
            solicita_boletim_ocorrencia = 1;
            exige_ordem_abastecimento = 0;
            Variant inicio = ValorConfiguracao("INICIO_NOVA_DEV_FINANCEIRA");
            // The rule group needs a configured start and an entry date on or after it. An entry
            // date equal to the start counts; a missing date on either side hides the group.
            GRB_RegraFinanceira->SetVisible(!inicio.IsNullOrEmpty() && !Nulo(cab, "DATA_ENTRADA") &&
                                            cab->FieldByName("DATA_ENTRADA")->AsFloat() >= inicio.AsFloat());
        } else if (Um(cat, "EXIGE_ORDEM_ABASTECIMENTO")) {
            GroupBox6->SetVisible(false);
            GRB_RegraFinanceira->SetVisible(false);
            GroupBox1->SetVisible(false);
            gbOrdemAbastecimento->SetVisible(true);
            solicita_boletim_ocorrencia = 0;
            exige_ordem_abastecimento = 1;
        } else if (Um(cat, "CONTRATO_DESPESA")) {
            grbContratoDespesas->SetVisible(true);
            for (TControl* g : std::initializer_list<TControl*>{GroupBox1, GroupBox6, GRB_RegraFinanceira, gbOrdemAbastecimento,
                                                                gbCartaFrete, groupOrdemCompraAnimais})
                g->SetVisible(false);
            solicita_boletim_ocorrencia = exige_ordem_abastecimento = 0;
            contrato_despesa = 1;
        } else {
            grbContratoDespesas->SetVisible(false);
            GroupBox1->SetVisible(true);
            GroupBox6->SetVisible(false);
            GRB_RegraFinanceira->SetVisible(false);
            gbOrdemAbastecimento->SetVisible(false);
            solicita_boletim_ocorrencia = exige_ordem_abastecimento = contrato_despesa = 0;
        }
        // Runs after the chain so that it can override it: a category with this flag and the
        // occurrence bulletin flag ends with GroupBox6 hidden, solicita_boletim_ocorrencia back at
        // 0 and the animal order group showing.
        if (Um(cat, "EXIGE_ORDEM_COMPRA_ANIMAIS")) {
            GroupBox6->SetVisible(false);
            GRB_RegraFinanceira->SetVisible(false);
            GroupBox1->SetVisible(false);
            solicita_boletim_ocorrencia = 0;
            groupOrdemCompraAnimais->SetVisible(true);
        } else {
            groupOrdemCompraAnimais->SetVisible(false);
        }
        // This tab depends on a general setting, not on the category, and only the exact text 1
        // shows it.
        tbsContabil->SetTabVisible(VarToStr(ValorConfiguracao("UTILIZA_OBJETO_CUSTO_ENTRADA")) == "1");

        // Read back from the header because on a new invoice the category's model was written
        // there above.
        std::string modelo = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
        bool importacao = Um(cat, "IMPORTACAO"), estorno = Um(cat, "NFE_ESTORNO");
        if (Um(cat, "REGISTRO_88_GRF") || importacao || estorno || ModeloTransporte(modelo)) {
            tbsTransporte->SetTabVisible(true);
            // The mask takes three letters, a space, a digit, a letter or digit, and two digits,
            // so both ABC 1234 and ABC 1D23 fit. The other branch removes it and accepts free
            // text.
            DBEdit14->SetEditMask("LLL 0A00");
            PnlQuantVol->SetVisible(importacao || estorno);
        } else {
            // Outside the cases above, the tab needs both flags: a return that is not printed here
            // does not show it.
            tbsTransporte->SetTabVisible(Um(cat, "DEVOLUCAO") && Um(cat, "IMPRIME_NOTA_DEVOLUCAO"));
            DBEdit14->SetEditMask("");
            PnlQuantVol->SetVisible(false);
        }
        // Three outcomes: a visible tab shows all the carrier controls; freight without the tab
        // shows PnlTransporte but hides those controls; neither freight nor tab changes nothing.
        if (!frete || tbsTransporte->TabVisible()) {
            if (tbsTransporte->TabVisible()) {
                for (TControl* t : std::initializer_list<TControl*>{lblPlaca, DBEdit14, DBEdit15, DBEdit13, DBTextTransportadora,
                                                                    b_transportadora, lblModalidadeTransporte, DBEdit17,
                                                                    DBTextModalidade, b_modalidade})
                    t->SetVisible(true);
            }
        } else {
            PnlTransporte->SetVisible(true);
            for (TControl* t : std::initializer_list<TControl*>{lblPlaca, DBEdit14, DBEdit15, DBEdit13, DBTextTransportadora,
                                                                b_transportadora, lblModalidadeTransporte, DBEdit17, DBTextModalidade,
                                                                b_modalidade})
                t->SetVisible(false);
        }

        // Supplier or customer.
        if (Um(cat, "DEVOLUCAO")) {
            // The two sides exclude each other. A return clears the supplier and any other
            // category clears the customer, so switching category does not leave both on the
            // header.
            HabilitaFornecedorOuCliente(1);
            CabecalhoEmEdicao();
            Poe(cab, "CODIGO_FORNECEDOR", Variant::Null());
        } else {
            HabilitaFornecedorOuCliente(0);
            CabecalhoEmEdicao();
            Poe(cab, "CODIGO_CLIENTE", Variant::Null());
        }

        bool complemento = Um(cat, "NOTA_COMPLEMENTO");
        for (TControl* t : std::initializer_list<TControl*>{lblNFOrigem, dbNFOrigem, b_NF_Origem, lblSerieOrigem, dbSerieOrigem})
            t->SetVisible(complemento);
        // Clears the references to the original invoice along with hiding their fields, including
        // the NOTA_COMPLEMENTO value copied from the category earlier in this method.
        if (!complemento) {
            Poe(cab, "NOTA_COMPLEMENTO", Variant::Null());
            Poe(cab, "SERIE_COMPLEMENTO", Variant::Null());
        }

        // Must follow the header's model and vNFE_Produtor_Rural, since the numbering reads both.
        AplicaNumeracao(cat);

        tsDocumentosRelacionados->SetTabVisible(Um(cat, "RELACIONAR_DOCUMENTOS"));
        v_nf_importacao_cat108 = importacao && Um(cat, "PORTARIA_CAT108_2013");
    }
    // A null column leaves the member as it was, so null is not the same as 0 here.
    if (!cat->IsEmpty() && !cat->FieldByName("OBRIGATORIO_ORDEM_COMPRA")->IsNull())
        obriga_ordem_compra = static_cast<int>(Num(cat, "OBRIGATORIO_ORDEM_COMPRA"));
    {
        TConsultaTemp w("SELECT /*PRG #1754*/ NVL(ATIVO,0) ATIVO FROM KODRU_GER.GRUPO_WORKFLOW WHERE ID_TABELA_BASE = 1");
        // No row for this base table counts as workflow switched off.
        utiliza_workflow = w.q->IsEmpty() ? 0 : static_cast<int>(w.q->FieldByName("ATIVO")->AsInteger());
        workflowDoShow_ = !parametrosDoShow_.IsNull();
    }
    // Depends on the order groups above having set contrato_despesa: the requester is asked for
    // only with workflow on, no mandatory purchase order and no expense contract.
    panel_Solicitante->SetVisible(utiliza_workflow == 1 && obriga_ordem_compra == 0 && contrato_despesa == 0);
    Panel1->SetHeight(grbContratoDespesas->Visible() ? 320 : 220);
    // The first match wins. Sales commission hides the closing panel even if a purchase flag is
    // also set, and with both purchase flags the caption names the commission.
    if (valida_comissao) {
        PnlContaCorrente->SetVisible(true);
        Pnl_FechamentoComissaEntidade->SetVisible(false);
    } else if (valida_comissao_compra || valida_fechamento_frete_compra) {
        PnlContaCorrente->SetVisible(false);
        Pnl_FechamentoComissaEntidade->SetVisible(true);
        lblFechamentoComissao->SetCaption(valida_comissao_compra ? "Fechamento Comissão Compra" : "Fechamento Frete Compra");
    } else {
        PnlContaCorrente->SetVisible(false);
        Pnl_FechamentoComissaEntidade->SetVisible(false);
    }
    // Taken from the final value of solicita_boletim_ocorrencia, which the animal order step may
    // have reset to 0.
    bool boletim = EmEdicao() && solicita_boletim_ocorrencia == 1;
    SpeedButton8->SetEnabled(boletim);
    SpeedButton9->SetEnabled(boletim);
    // Placed after AplicaNumeracao, so on a new invoice of model 55 this species replaces
    // whichever one the numbering chose.
    if (insercao && Txt(cab, "CODIGO_MODELO_DOCUMENTO") == "55") Poe(cab, "ESPECIE", Variant("NFe"));
    // Only leaving the category field itself moves the focus. The list is tried in order and the
    // first control that accepts focus gets it, which matters because AplicaNumeracao may have
    // disabled DBEdit4, DBEdit25 and DBEdit30.
    if (Sender == DBEdit28)
        for (TWinControl* w : std::initializer_list<TWinControl*>{DBEdtCNPJPessoa, DBEdit4, DBEdit25, DBEdit30, dbNFOrigem, dbSerieOrigem})
            if (w->CanFocus()) {
                w->SetFocus();
                break;
            }
    ConfiguraAbaEnergia();
    exibePageControlInferior();
    atualizaPainelTransporte();
    // Has to stay after atualizaPainelTransporte. Updated earlier, the old and new categories
    // would match there and the new category's transport defaults would not be written.
    v_sequencial_categoria_entrada_old = Num(cab, "SEQUENCIAL_CATEGORIA_ENTRADA");
    exibeConsultaChaveAcesso();
}

// Species, series and number of the invoice: the company's own numbering when it issues the
// NF-e itself, else the model's defaults.
void TF_Nota_Entrada_Detalhe_Novo::AplicaNumeracao(TDataSet* cat) {
    // Works in two passes. The first covers new returns that the company prints; the second covers
    // every invoice, decides whether the numbering fields are locked, and may replace what the
    // first one wrote.
    TDataSet* cab = Cabecalho();
    bool insercao = cab->State() == dsInsert;
    bool devolucao = Um(cat, "DEVOLUCAO");
    bool emite = Um(cat, "IMPRIME_NOTA_DEVOLUCAO");
    bool fechada = Txt(cab, "SITUACAO") == "F";
    // Later assignments win: the plain default series, then its formatted version if the model has
    // a format, then the rural producer values. The model's species is written on new invoices
    // only, while the series is also written on edits.
    auto padroesModelo = [&] {
        Q_EspecieSerie->Close();
        Q_EspecieSerie->ParamByName("CODIGO")->SetValue(cab->FieldByName("CODIGO_MODELO_DOCUMENTO")->Value());
        Q_EspecieSerie->Open();
        if (!Q_EspecieSerie->IsEmpty()) {
            if (!Nulo(Q_EspecieSerie, "SERIE_PADRAO")) Poe(cab, "SERIE", Q_EspecieSerie->FieldByName("SERIE_PADRAO")->Value());
            if (insercao && !Nulo(Q_EspecieSerie, "ESPECIE_PADRAO"))
                Poe(cab, "ESPECIE", Q_EspecieSerie->FieldByName("ESPECIE_PADRAO")->Value());
            if (!Nulo(Q_EspecieSerie, "FORMATO_SERIE") && !Nulo(Q_EspecieSerie, "SERIE_PADRAO"))
                Poe(cab, "SERIE", Q_EspecieSerie->FieldByName("SERIE_FORMATADA")->Value());
        }
        if (vNFE_Produtor_Rural == 1) {
            Poe(cab, "ESPECIE", Q_Parametros->FieldByName("ESPECIE_NFE_ENT_PRODUTOR_RURAL")->Value());
            Poe(cab, "SERIE", Q_Parametros->FieldByName("SERIE_NFE_ENT_PRODUTOR_RURAL")->Value());
        }
    };
    if (devolucao && insercao && emite) {
        Q_Parametros->Close();
        Q_Parametros->Open();
        // Without controlled numbering the series comes from the document model, and an invoice in
        // situation F keeps the one it has.
        if (Num(Q_Parametros, "CONTROLA_NUMERACAO_NOTA") != 1) {
            if (!fechada) padroesModelo();
        } else {
            Poe(cab, "SERIE", Q_Parametros->FieldByName("SERIE_MATERIA_PRIMA")->Value());
            Poe(cab, "ESPECIE", Q_Parametros->FieldByName("ESPECIE_MATERIA_PRIMA")->Value());
            // A number already on the header is kept; the query runs only when there is none.
            if (Nulo(cab, "NOTA_ENTRADA")) {
                // The next number of that species and series comes from the database's own
                // numbering, which takes the tables' lock inside a transaction; the header's
                // checks before post number the invoice again under that lock.
                Q_NumeroNFe->Close();
                Q_NumeroNFe->ParamByName("CODIGO_EMPRESA")->SetValue(cab->FieldByName("CODIGO_EMPRESA")->Value());
                Q_NumeroNFe->ParamByName("TIPO_NOTA")->SetValue(Variant("NE"));
                Q_NumeroNFe->Open();
                Poe(cab, "NOTA_ENTRADA", Q_NumeroNFe->FieldByName("NUMERO_NOTA")->Value());
            }
        }
    }
    // An unset callback counts as NF-e not in use, which leads to the manual branch below.
    int utilizaNfe = lista_.utiliza_nfe ? lista_.utiliza_nfe() : 0;
    TDBEdit* numeracao[] = {DBEdit2, DBEdit3, DBEdit4, DBEdit25, DBEdit30};
    if (utilizaNfe == 1 && emite) {
        Q_Parametros->Close();
        Q_Parametros->Open();
        if (insercao) {
            // The type passed to the number query: DS for a return, NE otherwise. The rural
            // producer test further down replaces either one with NEP.
            std::string tipo = devolucao ? "DS" : "NE";
            if (devolucao) {
                Poe(cab, "SERIE", Q_Parametros->FieldByName("SERIE_DEVOLUCAO_SAIDA")->Value());
                Poe(cab, "ESPECIE", Q_Parametros->FieldByName("ESPECIE_DEVOLUCAO_SAIDA")->Value());
            } else {
                Poe(cab, "SERIE", Q_Parametros->FieldByName("SERIE_MATERIA_PRIMA")->Value());
                Poe(cab, "ESPECIE", Q_Parametros->FieldByName("ESPECIE_MATERIA_PRIMA")->Value());
            }
            if (vNFE_Produtor_Rural == 1) tipo = "NEP";
            // One number per invoice: a number already handed out stays with this invoice when
            // the category is applied again.
            if (Nulo(cab, "NOTA_ENTRADA") || Txt(cab, "ORIGEM") != "D") {
                Q_NumeroNFe->Close();
                Q_NumeroNFe->ParamByName("CODIGO_EMPRESA")->SetValue(cab->FieldByName("CODIGO_EMPRESA")->Value());
                Q_NumeroNFe->ParamByName("TIPO_NOTA")->SetValue(Variant(tipo));
                Q_NumeroNFe->Open();
                Poe(cab, "NOTA_ENTRADA", Q_NumeroNFe->FieldByName("NUMERO_NOTA")->Value());
            }
            // Marks the number as drawn here, which the test above relies on. A typed invoice 123
            // with ORIGEM M gets a new number the first time; applying the category again finds a
            // number and D, and keeps it.
            Poe(cab, "ORIGEM", Variant("D"));
        }
        // Locked on edits as well as inserts, since the numbering belongs to the system for these
        // categories.
        for (TDBEdit* e : numeracao) e->SetEnabled(false);
    } else {
        if (insercao) Poe(cab, "ORIGEM", Variant("M"));
        for (TDBEdit* e : numeracao) e->SetEnabled(true);
        // Applied to existing invoices too, so the series can change on an edit; situation F is
        // the exception.
        if (!fechada) padroesModelo();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::atualizaPainelTransporte() {
    // Relies on DBEdit28Exit having already decided the tab's visibility; a hidden tab needs no
    // work.
    if (!tbsTransporte->TabVisible()) return;
    TDataSet* cab = Cabecalho();
    std::string modelo = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
    // Other models have no modality rules to look up, so the panel is freed without running the
    // query.
    if (!ModeloTransporte(modelo)) {
        liberaTransporte();
        return;
    }
    if (!EmEdicao()) return;
    // Starts from everything locked, so that the branches below only have to open what the
    // category's modality row permits.
    bloqueiaTransporte();
    Q_ModalidadeTransporte->Close();
    Q_ModalidadeTransporte->ParamByName("CATEGORIA")->SetValue(cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value());
    Q_ModalidadeTransporte->Open();
    // With no row for the category nothing restricts the fields: they are freed, except in
    // situation F, where they stay locked.
    if (Q_ModalidadeTransporte->IsEmpty()) {
        if (Txt(cab, "SITUACAO") == "F") bloqueiaTransporte();
        else liberaTransporte();
        return;
    }
    // True when neither category nor model has changed since they were last remembered. Going from
    // category 5 to 8 gives false and writes the defaults; running again with 8 gives true and
    // keeps what the header holds by then.
    bool mesmos = Num(cab, "SEQUENCIAL_CATEGORIA_ENTRADA") == v_sequencial_categoria_entrada_old && modelo == v_codigo_modelo_documento_old;
    if (!Nulo(Q_ModalidadeTransporte, "TIPO_FRETE")) {
        lblModalidadeFrete->SetEnabled(false);
        cbModalidadeFrete->SetColor(clMenu);
        pnModalidadeFrete->SetEnabled(false);
        if (!mesmos) Poe(cab, "TIPO_FRETE", Q_ModalidadeTransporte->FieldByName("TIPO_FRETE")->Value());
    } else {
        pnModalidadeFrete->SetEnabled(true);
        lblModalidadeFrete->SetEnabled(true);
        cbModalidadeFrete->SetColor(clWindow);
    }
    if (!Nulo(Q_ModalidadeTransporte, "ID_MODALIDADE_TRANSPORTE")) {
        if (!mesmos) {
            Poe(cab, "CODIGO_MODALIDADE_TRANSPORTE", Q_ModalidadeTransporte->FieldByName("CODIGO_MODALIDADE_TRANSPORTE")->Value());
            // Setting the field from code does not leave the edit, so its exit handling is called
            // directly for the new modality.
            DBEdit17Exit(DBEdit17);
        }
        std::string s = Txt(cab, "SITUACAO");
        // Only the first letter of the situation counts. An empty one becomes a blank, which
        // matches none of C, F and R, so the panel is freed.
        char l = s.empty() ? ' ' : s[0];
        if (l != 'C' && l != 'F' && l != 'R') liberaTransporte();
    } else {
        lblModalidadeTransporte->SetEnabled(true);
        DBEdit17->SetColor(clWindow);
        pnModalidadeTransporte->SetEnabled(true);
    }
}

// Colours are set apart from the enabled state because disabling a parent panel does not grey the
// edits inside it. pnModalidadeFrete is not touched here: atualizaPainelTransporte sets it
// according to TIPO_FRETE.
void TF_Nota_Entrada_Detalhe_Novo::bloqueiaTransporte() {
    for (TControl* c : std::initializer_list<TControl*>{PnlTransporte, pnTransportadora, pnModalidadeTransporte}) c->SetEnabled(false);
    for (TControl* c : std::initializer_list<TControl*>{cbModalidadeFrete, DBEdit17, DBEdit13, DBEdit14, DBEdit15, DBEdit19, DBEdit22,
                                                        DBEditQuantidadeVolumes, DBEditEspecieVolumes})
        c->SetColor(clMenu);
    for (TControl* c : std::initializer_list<TControl*>{lblModalidadeFrete, lblModalidadeTransporte, lblTransportadora, lblPlaca,
                                                        lblCidadeOrigem, lblCidadeDestino, lblQuantidadeVolumes, lblEspecieVolumes,
                                                        DBTextModalidade, DBTextTransportadora, DBText3, DBText20, b_modalidade,
                                                        b_transportadora, btnCidadeOrigem, btnCidadeDestino})
        c->SetEnabled(false);
}

void TF_Nota_Entrada_Detalhe_Novo::liberaTransporte() {
    LiberaEdicaoControles(PnlTransporte, true);
    // pnModalidadeFrete must be enabled before the next three lines, which copy its state to the
    // modality panel and both labels; in the other order they could copy a locked state.
    for (TControl* c : std::initializer_list<TControl*>{PnlTransporte, pnTransportadora, pnModalidadeFrete}) c->SetEnabled(true);
    pnModalidadeTransporte->SetEnabled(pnModalidadeFrete->Enabled());
    lblModalidadeFrete->SetEnabled(pnModalidadeFrete->Enabled());
    lblModalidadeTransporte->SetEnabled(pnModalidadeFrete->Enabled());
    for (TControl* c : std::initializer_list<TControl*>{lblTransportadora, lblPlaca, lblCidadeOrigem, lblCidadeDestino,
                                                        lblQuantidadeVolumes, lblEspecieVolumes, DBTextModalidade,
                                                        DBTextTransportadora, DBText3, DBText20, b_modalidade, b_transportadora,
                                                        btnCidadeOrigem, btnCidadeDestino})
        c->SetEnabled(true);
    // Undoes the grey of bloqueiaTransporte. The two colour lists hold the same controls, and one
    // added to only the first would stay grey after being freed.
    for (TControl* c : std::initializer_list<TControl*>{cbModalidadeFrete, DBEdit17, DBEdit13, DBEdit14, DBEdit15, DBEdit19, DBEdit22,
                                                        DBEditQuantidadeVolumes, DBEditEspecieVolumes})
        c->SetColor(clWindow);
}
