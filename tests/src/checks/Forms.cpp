// Every form class of the plug-in and how it is built for the checks: with its owner, or beside
// the form that builds it (its data source, its editor), as the system does.
#include "tests/src/checks/Forms.h"

#include "erpdb/demo/DemoData.h"

#include "src/banking/U_Banco.h"
#include "src/banking/U_Banco_Detalhe.h"
#include "src/banking/U_Copia_Config_Boleto.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_EdocImpressaoBoleto.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/banking/U_eDoc_MensagemBoleto.h"
#include "src/core/C_Consult_Form5.h"
#include "src/core/C_DetailGrid2.h"
#include "src/core/C_DetailGrid5.h"
#include "src/core/C_EntryGrid2.h"
#include "src/core/C_EntryGrid5.h"
#include "src/core/C_Filter.h"
#include "src/core/C_Filter5.h"
#include "src/core/C_FiltroGlobal.h"
#include "src/core/C_FiltroGlobal2.h"
#include "src/core/C_Form.h"
#include "src/core/C_Form5.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_Global_Form5.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/C_PesquisaGlobal5Report.h"
#include "src/core/C_Print_Form.h"
#include "src/core/C_Print_Form5.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_Erro.h"
#include "src/core/U_Listagem.h"
#include "src/core/U_Listagem5.h"
#include "src/core/U_Login_Confirmacao.h"
#include "src/core/U_Preview.h"
#include "src/core/U_ProcessarContabilizacaoInconsistencia.h"
#include "src/core/U_RelatorioExportar.h"
#include "src/core/U_Relatorio_Default.h"
#include "src/core/U_Relatorio_Default5.h"
#include "src/edoc/U_ExportacaoProdutosExpedidos.h"
#include "src/edoc/U_ImprimeDocumento.h"
#include "src/edoc/U_Inutilizacao_CTe.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_LayoutNotaFiscal.h"
#include "src/edoc/U_NFe.h"
#include "src/edoc/U_Notify.h"
#include "src/edoc/U_Rel_Nota_Avulsa_Certificado_Inspecao.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDocCancelamento.h"
#include "src/edoc/U_eDocCartaFrete.h"
#include "src/edoc/U_eDocNFeCancelamento.h"
#include "src/edoc/U_eDocObservacao.h"
#include "src/edoc/U_eDocSetaChaveNFSe.h"
#include "src/edoc/U_eDocValidaNumeroNota.h"
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/integrations/U_IntegracaoMonitoramentoViagens.h"
#include "src/invoice_items/U_MsgRegraNaoLocalizada.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Processos.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Pedidos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Rateio.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Retencoes.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Titulos_Dialogos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/payables/U_GerarParcelasContasPagar.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Ocorrencia.h"
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "src/print_layouts/U_Nota_Entrada_Impressao.h"
#include "src/print_layouts/U_Rel_Nota_Entrada_Unica.h"
#include "src/print_layouts/U_Relatorio_Recibo_Nota.h"
#include "src/xml_import/U_Dados_XML_Novo.h"
#include "src/xml_import/U_HistoricoManifesto.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"
#include "src/xml_import/U_Nota_Entrada_ExportarXml.h"
#include "src/xml_import/U_Notas_Destinadas_Mde.h"

namespace vs::checks {

namespace {

// The invoice editor as its list builds and shows it.
TF_Nota_Entrada_Detalhe_Novo* Editor(TComponent* owner) {
    // Ownership runs from `owner` to the list and from the list to its editor. Entries further
    // down rely on that second link when they climb from the editor back to the list with Owner().
    auto* lista = Create<TF_Nota_Entrada_Novo>(owner);
    // The list is shown before its editor is asked for, so whatever the list does on showing has
    // already happened when the editor and its dialogs are used.
    lista->Show();
    // Both tests are needed: the first asks the list, the second covers the global pointer that
    // the next two lines go through. The || runs EditorNotas before the global is read. Throwing
    // here names the cause, where a null pointer would otherwise surface later inside whichever
    // dialog entry made the call.
    if (!lista->EditorNotas() || !F_Nota_Entrada_Detalhe_Novo) throw Exception("the list built no editor");
    // The editor is reached through the global and not through `lista`, so the global has to name
    // the editor of the list created above.
    F_Nota_Entrada_Detalhe_Novo->Show();
    // List and editor have both been shown by now. That is why the TF_Nota_Entrada_Novo entry can
    // set `show` to false and still hand over a list that is on show.
    return F_Nota_Entrada_Detalhe_Novo;
}

// A dialog of the invoice editor, built from it as the editor builds it.
template <class F>
FormEntry OfEditor(const char* name) {
    // Nothing is built while the table is filled: the lambda holds the recipe, and a list, an
    // editor and the dialog come into being when `make` is called. The two trailing values are
    // `global` and `show`, so the caller is told that the dialog is its own to look at but not to
    // show.
    return {name,
            [](TComponent* owner) -> TComponent* {
                // A new list and editor are made per call, so two dialog entries do not share an
                // editor.
                auto* e = Editor(owner);
                // The editor is passed twice in different roles: as the component that owns the
                // dialog, and as the typed reference the dialog's constructor works with. F must
                // therefore accept a TF_Nota_Entrada_Detalhe_Novo after its owner. The dialog is
                // returned, not the editor, so the findings are about the dialog.
                return Create<F>(e, *e);
            },
            false, false};
}

// A cheque page of the bank editor, built from it as its buttons build them.
template <class F>
FormEntry ChequePage(const char* name) {
    // As with OfEditor, the work waits until `make` is called, and `show` is false: the bank list
    // behind the page is shown, the page itself is left unshown.
    return {name,
            [](TComponent* owner) -> TComponent* {
                // `owner` gets the bank list, not the page. The page hangs two levels lower, under
                // the detail form that the list holds.
                auto* bancos = Create<TF_Banco>(owner);
                bancos->Show();
                // The detail form serves as owner and also supplies the data source the page is
                // bound to. Its pointer is followed here, so the list must have its detail form by
                // the time Show returns.
                return Create<F>(bancos->F_Banco_Detalhe, bancos->F_Banco_Detalhe->DS_Banco);
            },
            false, false};
}

// The XML import as the list's inbox opens it: the demo supplier's NF-e bound, then shown.
template <class F>
F* ImportacaoAberta(TComponent* owner) {
    // Unlike in Editor, the list is not shown here. It serves as the owner of the import form,
    // which is the one put on show.
    auto* lista = Create<TF_Nota_Entrada_Novo>(owner);
    auto* f = Create<F>(lista);
    // The document is closed before its text is replaced, so the new XML does not go into one that
    // is still active.
    f->XMLDocument1->SetActive(false);
    // The demo data must contain the document kNFeRegular, because the result of the lookup is
    // followed straight away to reach its text.
    f->XMLDocument1->SetXML(vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto);
    // This comes after the XML is set and before Show: the call works on the document just loaded,
    // and the form is then shown with the note in place. Moving Show up would show the form before
    // the note is bound.
    f->ExecutaWS("NFE");
    f->Show();
    // The concrete type F is kept in the return value, so OfImportacao can pass the form on as a
    // typed reference without a cast.
    return f;
}
// An entry for the import form itself. Here `show` is false because ImportacaoAberta has already
// shown the form, whereas for the dialogs of OfEditor and OfImportacao it means that they stay
// unshown.
template <class F>
FormEntry Importacao(const char* name) {
    return {name, [](TComponent* owner) -> TComponent* { return ImportacaoAberta<F>(owner); }, false, false};
}
// A dialog of the NF-e import, built from it as the import builds it.
template <class F>
FormEntry OfImportacao(const char* name) {
    // The template argument is the dialog, not the import form: whatever F is, the form behind it
    // is the V3 import. A dialog whose constructor expects another import class does not compile
    // here and needs an entry of its own.
    return {name,
            [](TComponent* owner) -> TComponent* {
                // The import is opened with its note first, so the dialog is constructed against a
                // form that already holds a document.
                auto* f = ImportacaoAberta<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(owner);
                // The import form is both owner and constructor argument, the same pattern as in
                // OfEditor, and the dialog goes back to the caller as the component to inspect.
                return Create<F>(f, *f);
            },
            false, false};
}

}  // namespace

// A new form is added by picking the helper that matches how it is opened. Owned<TF_Banco> yields
// `global` false and `show` true, so the caller shows the form; Global("TF_Erro", F_Erro) yields
// true and false, so the library's instance is left as it is. The name is typed by hand and the
// compiler does not compare it with the template argument, so the two must be kept equal.
const std::vector<FormEntry>& FormTable() {
    // Filled once, on the first call, and constant afterwards. Global entries keep a reference to
    // the library's pointer variable, not its value, so the pointer is read when `make` runs and
    // the table may be filled before the instances exist. The entries are not strictly sorted, as
    // TF_eDocNFeCancelamento stands among the TF_Nota_Entrada ones, so a search by name cannot
    // rely on order.
    static const std::vector<FormEntry> table = {
        Global("TDataModule_Library", DataModule_Library),
        Owned<TF_Banco>("TF_Banco"),
        Owned<TF_Consult_Form5>("TF_Consult_Form5"),
        Owned<TF_Consulta_Divergencia_Baixar>("TF_Consulta_Divergencia_Baixar"),
        Owned<TF_Consulta_Divergencia_Detalhe_Novo>("TF_Consulta_Divergencia_Detalhe_Novo"),
        Owned<TF_Copia_Config_Boleto>("TF_Copia_Config_Boleto"),
        Owned<TF_Dados_XML_Novo>("TF_Dados_XML_Novo"),
        Owned<TF_DetailGrid2>("TF_DetailGrid2"),
        Owned<TF_DetailGrid5>("TF_DetailGrid5"),
        Owned<TF_EntryGrid2>("TF_EntryGrid2"),
        Owned<TF_EntryGrid5>("TF_EntryGrid5"),
        Global("TF_Erro", F_Erro),
        Owned<TF_ExportacaoProdutosExpedidos>("TF_ExportacaoProdutosExpedidos"),
        Owned<TF_FiltroGlobal>("TF_FiltroGlobal"),
        Owned<TF_FiltroGlobal2>("TF_FiltroGlobal2"),
        Owned<TF_GerarParcelasContasPagar>("TF_GerarParcelasContasPagar"),
        Owned<TF_Global_Form>("TF_Global_Form"),
        Owned<TF_Global_Form5>("TF_Global_Form5"),
        Owned<TF_HistoricoManifesto>("TF_HistoricoManifesto"),
        Owned<TF_ImprimeDocumento>("TF_ImprimeDocumento"),
        Owned<TF_IntegracaoMonitoramentoViagens>("TF_IntegracaoMonitoramentoViagens"),
        Owned<TF_Inutilizacao_CTe>("TF_Inutilizacao_CTe"),
        Owned<TF_Inutilizacao_eDoc>("TF_Inutilizacao_eDoc"),
        Owned<TF_LayoutNotaFiscal>("TF_LayoutNotaFiscal"),
        Owned<TF_Listagem>("TF_Listagem"),
        Owned<TF_Listagem5>("TF_Listagem5"),
        Owned<TF_Login_Confirmacao>("TF_Login_Confirmacao"),
        Owned<TF_MensagemNossoNumero>("TF_MensagemNossoNumero"),
        Owned<TF_MsgRegraNaoLocalizada>("TF_MsgRegraNaoLocalizada"),
        Owned<TF_NFe>("TF_NFe"),
        Owned<TF_NFe_Msg>("TF_NFe_Msg"),
        Importacao<TF_Nota_Entrada_DE_PARA_Produtos>("TF_Nota_Entrada_DE_PARA_Produtos"),
        Importacao<TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo>("TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo"),
        Importacao<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo"),
        // the item's retention processes, as the item editor opens them (with new, as it does)
        {"TF_Nota_Entrada_Detalhe_Item_Processos",
         [](TComponent* owner) -> TComponent* {
             // `owner` goes in as the first constructor argument, as Create would be given it, and
             // the form is built directly under it with no invoice editor in between.
             return new TF_Nota_Entrada_Detalhe_Item_Processos(owner, 0, "P", vs::erpdb::demo::kEmpresa);
         },
         false, false},
        // the in-process e-document screen's cancellation dialog, on its selected NF-e
        {"TF_eDocNFeCancelamento",
         [](TComponent* owner) -> TComponent* {
             // The screen belongs to `owner` and the dialog will belong to the screen, so the
             // dialog has its parent's queries at hand for as long as the screen lives.
             auto* tela = Create<TF_eDoc_Nativo>(owner);
             tela->Show();
             // TabVisible() is read once, at this call, so the dialog receives the tab's state as
             // showing the screen left it. The callback holds the screen by plain pointer and must
             // not be called after the screen is gone.
             return new TF_eDocNFeCancelamento(
                 tela, tela->Q_NFeSelecionada, tela->Q_ParametrosVendas, tela->TabSheetRomaneio->TabVisible(),
                 [tela](TF_eDocNFeCancelamento* d) { tela->InformacoesDoCancelamento(d); });
         },
         false, false},
        OfImportacao<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>("TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3"),
        OfImportacao<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3>(
            "TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3"),
        Owned<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>("TF_Nota_Entrada_Detalhe_Item_RegrasImposto"),
        Owned<TF_Nota_Entrada_Detalhe_OC_Novo>("TF_Nota_Entrada_Detalhe_OC_Novo"),
        Owned<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento>("TF_Nota_Entrada_Detalhe_Titulo_Adiantamento"),
        Owned<TF_Nota_Entrada_Detalhe_Titulos_Compensacao>("TF_Nota_Entrada_Detalhe_Titulos_Compensacao"),
        Owned<TF_Nota_Entrada_ExportarXml>("TF_Nota_Entrada_ExportarXml"),
        // the list builds its editor when it is created; the editor is shown as the list shows it
        {"TF_Nota_Entrada_Novo", [](TComponent* owner) -> TComponent* { return Editor(owner)->Owner(); }, false, false},
        // the item editor, as the items tab builds it for its first item (not shown without one)
        {"TF_Nota_Entrada_Detalhe_Item_Novo",
         [](TComponent* owner) -> TComponent* { return Editor(owner)->Itens->EditorItem(); }, false, false},
        OfEditor<TF_Nota_Entrada_Detalhe_Custo_Novo>("TF_Nota_Entrada_Detalhe_Custo_Novo"),
        {"TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo",
         [](TComponent* owner) -> TComponent* {
             // OfEditor does not fit this dialog: the editor owns it, but its constructor takes
             // the documents tab instead of the editor.
             auto* e = Editor(owner);
             // The star applies to the whole path e->Abas->Documentos, so the tab object is what
             // gets passed, and the editor must have built its tabs by now.
             return Create<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(e, *e->Abas->Documentos);
         },
         false, false},
        {"TF_Nota_Entrada_Detalhe_Item_Despesa_Novo",
         [](TComponent* owner) -> TComponent* {
             // This goes one level deeper than the other editor dialogs: the item editor, not the
             // invoice editor, becomes the owner. EditorItem must return one, since the next line
             // follows the pointer.
             auto* item = Editor(owner)->Itens->EditorItem();
             // The second argument is the item editor's distribution part, passed by reference, so
             // it has to outlive the dialog; the item editor holds the one and owns the other.
             return Create<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo>(item, *item->Distribuicao);
         },
         false, false},
        // the invoice's print dialogs, on the list's current invoice
        {"TF_Nota_Entrada_Impressao",
         [](TComponent* owner) -> TComponent* {
             // Owner() returns a plain TComponent, and the static_cast checks nothing at run time.
             // It holds because the list owns its editor; if the editor were given another owner,
             // this would still compile and yield a wrong pointer.
             auto* lista = static_cast<TF_Nota_Entrada_Novo*>(Editor(owner)->Owner());
             // The dialog is handed the list's own query, not a copy of the invoice, and the list
             // is its owner, so the query is there while the dialog is.
             return Create<TF_Nota_Entrada_Impressao>(lista, lista->Q_Nota_Entrada);
         },
         false, false},
        {"TF_Rel_Nota_Entrada_Unica",
         [](TComponent* owner) -> TComponent* {
             // The same climb from editor to list as for TF_Nota_Entrada_Impressao, with the same
             // dependence on who owns the editor.
             auto* lista = static_cast<TF_Nota_Entrada_Novo*>(Editor(owner)->Owner());
             return Create<TF_Rel_Nota_Entrada_Unica>(lista, lista->Q_Nota_Entrada);
         },
         false, false},
        OfEditor<TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo>("TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo"),
        OfEditor<TF_Nota_Entrada_Detalhe_Tributacao_Novo>("TF_Nota_Entrada_Detalhe_Tributacao_Novo"),
        ChequePage<TF_Detalhe_Banco_Cheque_Ano>("TF_Detalhe_Banco_Cheque_Ano"),
        ChequePage<TF_Detalhe_Banco_Cheque_Data>("TF_Detalhe_Banco_Cheque_Data"),
        ChequePage<TF_Detalhe_Banco_Cheque_Extenso>("TF_Detalhe_Banco_Cheque_Extenso"),
        ChequePage<TF_Detalhe_Banco_Cheque_Extenso2>("TF_Detalhe_Banco_Cheque_Extenso2"),
        ChequePage<TF_Detalhe_Banco_Cheque_Nominal>("TF_Detalhe_Banco_Cheque_Nominal"),
        ChequePage<TF_Detalhe_Banco_Cheque_Valores>("TF_Detalhe_Banco_Cheque_Valores"),
        ChequePage<TF_Detalhe_Banco_Cheque_Vencimento>("TF_Detalhe_Banco_Cheque_Vencimento"),
        Owned<TF_Notas_Destinadas_Mde>("TF_Notas_Destinadas_Mde"),
        Owned<TF_Notify>("TF_Notify"),
        Global("TF_PesquisaGlobal", F_PesquisaGlobal),
        Global("TF_PesquisaGlobal2", F_PesquisaGlobal2),
        Global("TF_PesquisaGlobal5", F_PesquisaGlobal5),
        Global("TF_PesquisaGlobal5Report", F_PesquisaGlobal5Report),
        Owned<TF_Preview>("TF_Preview"),
        Owned<TF_Print_Form>("TF_Print_Form"),
        Owned<TF_Print_Form5>("TF_Print_Form5"),
        Owned<TF_ProcessarContabilizacaoInconsistencia>("TF_ProcessarContabilizacaoInconsistencia"),
        Owned<TF_ReimpressaoCartaFrete>("TF_ReimpressaoCartaFrete"),
        Owned<TF_Rel_DivergenciaHomologacao>("TF_Rel_DivergenciaHomologacao"),
        Owned<TF_Rel_Nota_Avulsa_Certificado_Inspecao>("TF_Rel_Nota_Avulsa_Certificado_Inspecao"),
        Owned<TF_RelatorioExportar>("TF_RelatorioExportar"),
        Owned<TF_Relatorio_Default>("TF_Relatorio_Default"),
        Owned<TF_Relatorio_Default5>("TF_Relatorio_Default5"),
        Owned<TF_Relatorio_Nota_Entrada_Unica>("TF_Relatorio_Nota_Entrada_Unica"),
        Owned<TF_Relatorio_Recibo_Nota>("TF_Relatorio_Recibo_Nota"),
        Owned<TF_Single_Form>("TF_Single_Form"),
        Owned<TF_Single_Form5>("TF_Single_Form5"),
        Owned<TF_Titulo_Pagar>("TF_Titulo_Pagar"),
        Owned<TF_Titulo_Pagar_DataPagamento>("TF_Titulo_Pagar_DataPagamento"),
        Built<TF_Titulo_Pagar_Detalhe>("TF_Titulo_Pagar_Detalhe"),
        Owned<TF_Titulo_Pagar_Detalhe_Anexos>("TF_Titulo_Pagar_Detalhe_Anexos"),
        Owned<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>("TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"),
        Owned<TF_Titulo_Pagar_Detalhe_Custo>("TF_Titulo_Pagar_Detalhe_Custo"),
        Owned<TF_Titulo_Pagar_Detalhe_Modalidade>("TF_Titulo_Pagar_Detalhe_Modalidade"),
        Owned<TF_Titulo_Pagar_Detalhe_Ocorrencia>("TF_Titulo_Pagar_Detalhe_Ocorrencia"),
        Owned<TF_Titulo_Pagar_Ocorrencia>("TF_Titulo_Pagar_Ocorrencia"),
        Owned<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>("TF_Titulo_Pagar_Vencimentos_Notas_Entrada"),
        Owned<TF_eDoc>("TF_eDoc"),
        Owned<TF_eDocCancelamento>("TF_eDocCancelamento"),
        Owned<TF_eDocImpressaoBoleto>("TF_eDocImpressaoBoleto"),
        Owned<TF_eDocObservacao>("TF_eDocObservacao"),
        Owned<TF_eDocSetaChaveNFSe>("TF_eDocSetaChaveNFSe"),
        Owned<TF_eDocValidaNumeroNota>("TF_eDocValidaNumeroNota"),
        Owned<TF_eDoc_Impressao_Comprovantes>("TF_eDoc_Impressao_Comprovantes"),
        Owned<TF_eDoc_MensagemBoleto>("TF_eDoc_MensagemBoleto"),
        Owned<TF_eDoc_Nativo>("TF_eDoc_Nativo"),
        Owned<TFilter>("TFilter"),
        Owned<TFilter5>("TFilter5"),
    };
    // The reference stays valid until the program ends, so callers may keep it or pointers to its
    // entries.
    return table;
}

}  // namespace vs::checks
