// The inbound-invoice list's actions on its current invoice: the e-document manager, the print
// on the customer's layout (or the NF-e), the receipt after a supervisor's confirmation, the
// single-invoice report and the cancellation.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/os/Folders.h"
#include "platform/os/IniFiles.h"
#include "platform/print/RDprint.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_DataModule_Library.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Login_Confirmacao.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/edoc/U_GeraNFe.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/print_layouts/U_Impressao_Despacho.h"
#include "src/print_layouts/U_Nota_Entrada_Impressao.h"
#include "src/print_layouts/U_Rel_Nota_Entrada_Unica.h"
#include "src/print_layouts/U_Relatorio_Recibo_Nota.h"

namespace {

using nota_entrada_detalhe::Executa;
using nota_entrada_detalhe::TConsultaTemp;

// Frees its component through TComponentFree when the handler's scope ends, so an early return or
// an exception in a click leaves no dialog or report behind.
template <class T>
using Dono = std::unique_ptr<T, TComponentFree>;

// Where the list's printer sends an invoice's pages: the setting [impressora] saida of
// velmorra.ini as it stands ("cups:FILA", "txt:…", "pdf:…", "txt+pdf:…"), else a text file and
// a PDF beside it in the data folder's "impressoes" ($VELMORRA_HOME, else the user's data
// folder), where the host's own prints go too.
std::string SaidaImpressao(double Chave) {
    // The value is trimmed, so a setting made of blanks counts as unset and the default output
    // below applies.
    std::string s = Trim(TMemIniFile(ArquivoConfiguracaoBiblioteca()).ReadString("impressora", "saida", ""));
    if (!s.empty()) return s;
    // getenv gives a null pointer when the variable is absent; the test on the first character
    // also treats an empty VELMORRA_HOME as unset, so the path can't become a bare relative
    // "impressoes".
    const char* home = std::getenv("VELMORRA_HOME");
    std::filesystem::path pasta = home && *home ? std::filesystem::path(home)
                                                : std::filesystem::path(vs::os::SpecialFolder(CSIDL_LOCAL_APPDATA)) / "velmorra";
    pasta /= "impressoes";
    std::error_code ec;
    // The error_code overload reports a failure without throwing. The result is not looked at
    // here, so a folder that can't be created shows up when the print itself opens its file.
    std::filesystem::create_directories(pasta, ec);
    // The key is a double and is written with format "0", without decimals or exponent: key
    // 1234567 gives nota-entrada-1234567.txt. Printing the same invoice again gives the same name.
    return "txt+pdf:" + (pasta / ("nota-entrada-" + FormatFloat("0", Chave) + ".txt")).string();
}


}  // namespace

void TF_Nota_Entrada_Novo::MontaAcoes() {
    BtneDoc->OnClick = [this](TObject* s) { BtneDocClick(s); };
    // The print, receipt, report and cancel actions of the current invoice: buttons on the tool
    // bar (of the invoice tab, as the other invoice buttons) and items of the pop-up menu.
    auto botao = [this](const char* nome, const char* texto, const char* dica, int largura, void (TF_Nota_Entrada_Novo::*acao)(TObject*)) {
        // The action is a pointer to member, captured by value because the lambda outlives this
        // call; it captures this too, and the button belongs to the same form, so both go
        // together.
        TSpeedButton* b = NovoBotaoBarra(this, ToolBar1, nome, texto, dica, largura, 26);
        b->OnClick = [this, acao](TObject* s) { (this->*acao)(s); };
        return b;
    };
    b_imprime_nota = botao("b_imprime_nota", "Im&prime Nota", "Imprimir a nota no formulário configurado", 96,
                           &TF_Nota_Entrada_Novo::b_imprime_notaClick);
    b_recibo = botao("b_recibo", "&Recibo", "Imprimir o recibo de materiais da nota", 67, &TF_Nota_Entrada_Novo::b_reciboClick);
    BtnImprime1 = botao("BtnImprime1", "Rela&tório", "Relatório da nota de entrada", 72, &TF_Nota_Entrada_Novo::BtnImprime1Click);
    b_cancela_nota = botao("b_cancela_nota", "&Cancela Nota", "Cancelar a nota de entrada", 96,
                           &TF_Nota_Entrada_Novo::b_cancela_notaClick);
    ImprimeNota1 = NovoItemMenu(this, PopupMenu1, "ImprimeNota1", "Imprime Nota", "");
    // The menu items call the same handlers as the buttons, so a check added to a handler covers
    // both ways in.
    ImprimeNota1->OnClick = [this](TObject* s) { b_imprime_notaClick(s); };
    Recibo1 = NovoItemMenu(this, PopupMenu1, "Recibo1", "Recibo de Materiais", "");
    Recibo1->OnClick = [this](TObject* s) { b_reciboClick(s); };
    RelatorioNota1 = NovoItemMenu(this, PopupMenu1, "RelatorioNota1", "Relatório da Nota", "");
    RelatorioNota1->OnClick = [this](TObject* s) { BtnImprime1Click(s); };
    CancelaNota1 = NovoItemMenu(this, PopupMenu1, "CancelaNota1", "Cancela Nota", "");
    CancelaNota1->OnClick = [this](TObject* s) { b_cancela_notaClick(s); };

    // The page is 66 lines at 6 lines per inch, which is 11 inches, by 80 columns at 10 characters
    // per inch, which is 8 inches. The layouts count on this grid, so the sizes and the densities
    // have to change together.
    RDprint = NovoComponente<TRDprint>(this, nullptr, "RDprint");
    RDprint->SetTag(0);
    RDprint->OpcoesPreview.Preview = false;
    RDprint->UsaGerenciadorImpr = true;
    RDprint->TamanhoQteLinhas = 66;
    RDprint->TamanhoQteColunas = 80;
    RDprint->TamanhoQteLPP = TLinhasPorPolegada::Seis;
    RDprint->FonteTamanhoPadrao = TFonteTamanho::S10cpp;
    RDprint->PortaComunicacao = "LPT1";
    PrintDialog1 = NovoComponente<TPrintDialog>(this, nullptr, "PrintDialog1");
}

void TF_Nota_Entrada_Novo::BtneDocClick(TObject*) {
    // FindField gives null for a query without the column, where FieldByName would raise, so a
    // closed query, a missing column and a Null id all end in the same message.
    TField* id = Q_Nota_Entrada->Active() ? Q_Nota_Entrada->FindField("ID_NOTA_FISCAL") : nullptr;
    if (!id || id->IsNull()) {
        Application->MessageBox("Nenhum Documento Selecionado ou Documento Não Possui Uma NFe Correspondente!",
                                "Informação", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The manager lives in its global form; dropping the reference frees nothing.
    IImplementsEdoc* gerenciador = CriaGerenciadorEdoc(0, Q_Nota_Entrada->FieldByName("CODIGO_EMPRESA")->AsFloat());
    gerenciador->fncSetIdentificador("Ex_F_Nota_Entrada_Novo");
    // The id is read while the query is still open; closing it first would leave the field without
    // a row.
    gerenciador->gerenciarNFe(id->AsInteger());
    // Reopening runs the query again, so whatever the manager changed in the e-document appears in
    // the list.
    Q_Nota_Entrada->Close();
    Q_Nota_Entrada->Open();
}

void TF_Nota_Entrada_Novo::b_imprime_notaClick(TObject*) {
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    Dono<TF_Nota_Entrada_Impressao> dialogo(new TF_Nota_Entrada_Impressao(this, Q_Nota_Entrada));
    if (dialogo->ShowModal() != mrOk) return;
    const double chave = Q_Nota_Entrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    // Three outcomes follow from the two settings. With utiliza_nfe 1 and tipo_ambiente 1 there is
    // just the NF-e; with 1 and 2 the NF-e is tried and the configured layout is printed as well;
    // with utiliza_nfe 0 just the layout is printed.
    if (utiliza_nfe == 1) {
        if (Q_Nota_Entrada->FieldByName("IMPRIME_NOTA")->AsInteger() == 1) {
            // GeraNFe is a callable that may be unset, so it is tested before the call; calling it
            // empty would fail instead of showing the message.
            if (!GeraNFe)
                MessageDlg("Não foi possível gerar o arquivo NF-e!", mtError, {mbOK});
            else
                GeraNFe(this, {chave}, 1, 1, -1, "ES");
        } else {
            MessageDlg("Não foi possível gerar o arquivo NF-e!\rA opção Imprime notas do cadastro de Categoria de nota "
                       "de entrada, codigo " +
                           Q_Nota_Entrada->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->AsString() + ", deve ser marcada.",
                       mtWarning, {mbOK});
        }
    }
    // This test stands apart from the NF-e branch on purpose of its condition: with tipo_ambiente
    // 2 the layout goes out even when the NF-e above was refused.
    if (utiliza_nfe == 0 || tipo_ambiente == 2) {
        // The output is set per print because the default file name carries the invoice's key.
        RDprint->SetSaida(SaidaImpressao(chave));
        ImprimeNotaEntradaConfigurada(this, RDprint, chave);
    }
}

void TF_Nota_Entrada_Novo::b_reciboClick(TObject*) {
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    Dono<TF_Login_Confirmacao> login(new TF_Login_Confirmacao(this));
    // The user box is disabled, so whoever confirms can't type another user name into it.
    login->Usuario->SetEnabled(false);
    login->ShowModal();
    // The short circuit keeps the printer dialog from opening until the login has succeeded;
    // cancelling either one ends the action before a report is created.
    if (!login->conectou || !PrintDialog1->Execute()) return;
    const double chave = Q_Nota_Entrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    Dono<TF_Relatorio_Recibo_Nota> recibo(new TF_Relatorio_Recibo_Nota(this));
    for (TReportLabel* l : {recibo->QRLabel9, recibo->QRLabel20, recibo->QRLabel21, recibo->QRLabel22}) l->SetCaption("");
    recibo->AbreNota(chave);
    recibo->QRLabel22->SetCaption(login->current_user);
    // A dialog that reports 0 copies still prints one, and 3 copies run the report three times.
    for (int i = 0; i < std::max(1, PrintDialog1->Copies()); ++i) recibo->Print();
}

void TF_Nota_Entrada_Novo::BtnImprime1Click(TObject*) {
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    Dono<TF_Rel_Nota_Entrada_Unica> dialogo(new TF_Rel_Nota_Entrada_Unica(this, Q_Nota_Entrada));
    dialogo->ShowModal();
}

void TF_Nota_Entrada_Novo::b_cancela_notaClick(TObject*) {
    if (!Q_Nota_Entrada->Active() || Q_Nota_Entrada->IsEmpty()) return;
    const double chave = Q_Nota_Entrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    // The default of 1 stands when KODRU_NFE has no row for this invoice, and it lets the
    // cancellation go on, since the refusal below needs emitente 0.
    int emitente = 1;
    {
        TConsultaTemp c("SELECT /*PRG#1753*/ EMITENTE\n  FROM KODRU_NFE.NOTA_FISCAL\n WHERE SEQUENCIAL_NOTA = :SEQUENCIAL_NOTA",
                        {{"SEQUENCIAL_NOTA", Variant(chave)}});
        if (!c.q->IsEmpty()) emitente = c.q->FieldByName("EMITENTE")->AsInteger();
    }
    // All four conditions must hold to send the user to the issuer. With tipo_ambiente 2, for
    // instance, the cancellation is carried out here even when emitente is 0.
    if (utiliza_nfe == 1 && tipo_ambiente == 1 && tipo_emissor == 1 && emitente == 0) {
        Application->MessageBox("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Kodru.", "Informação",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Application->MessageBox("Confirma o cancelamento da Nota de Entrada? ", "Informação",
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The block commits by itself, so once it has run the cancellation can't be undone by a
    // rollback on this side; the question above is the last point to stop.
    Executa("Begin\n   KODRU_MAT.PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS(:SEQUENCIAL_NOTA);\nCOMMIT;\nEND;",
            {{"SEQUENCIAL_NOTA", Variant(chave)}});
    // The refresh finds the row again by its key, so the user stays on the invoice just cancelled
    // and sees its new state.
    AtualizaMantendoPosicao(*Q_Nota_Entrada, "SEQUENCIAL_NOTA_ENTRADA");
}
