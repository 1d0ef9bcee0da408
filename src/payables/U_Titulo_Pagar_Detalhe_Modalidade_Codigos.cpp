// The codes of the payment-modality form: the boleto layout grid and the bar code split into the
// record by the bank's layout, and the bills and taxes typed as bar codes or four blocks.
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <array>
#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/ModalidadeCodigos.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

using namespace vs::payables;
using namespace vs::payables::modalidade;

// ---- boleto layout grid

void TF_Titulo_Pagar_Detalhe_Modalidade::CarregaCamposBoleto() {
    // Each early return here leaves Q_Grid as it was, with whatever rows it already holds. Only
    // once the layout query has run is the grid closed and refilled.
    if (!MainTable || !MainTable->Active()) return;
    const TAbaBanco* aba = AbaDoBanco(BancoModalidade(), leiaute_pagfor);
    if (!aba) return;
    if (MainTable->FieldByName("ID_TIPO_CODBAR")->IsNull()) return;
    auto* rg = Controle<TRadioGroup>(aba->Seletor);
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT DISTINCT DESCRICAO, NOME_CAMPO FROM KODRU_FIN.V_CONFIG_BOLETO WHERE NVL(ID_TIPO_CODBAR,0) = :ID"
                             " AND TIPO = :TIPO");
    std::vector<std::array<std::string, 3>> linhas;
    try {
        q->ParamByName("ID")->SetValue(MainTable->FieldByName("ID_TIPO_CODBAR")->Value());
        // ItemIndex is -1 when no option is selected, so it is raised to 0 and the first layout
        // type is used. SetarCodBarraBoleto does the same, which keeps grid and split on one
        // layout.
        q->ParamByName("TIPO")->SetValue(Variant(std::max(rg->ItemIndex(), 0)));
        q->Open();
        for (; !q->Eof(); q->Next()) {
            std::string nome = q->FieldByName("NOME_CAMPO")->AsString();
            std::string valor;
            // A layout row whose NOME_CAMPO is not a field of MainTable still gets a grid line,
            // with a blank value.
            if (TField* f = MainTable->FindField(nome)) {
                // Numbers are shown with at most two decimals and no trailing zeros: 150.00
                // becomes 150 and 12.50 becomes 12.5.
                if (f->DataType() == ftFloat && !f->IsNull()) valor = FormatFloat("0.##", f->AsFloat());
                else valor = f->AsString();
            }
            // A blank value is stored as one space. SetaValorCampoBoleto trims it again, so an
            // untouched blank line clears its field instead of writing a space.
            if (valor.empty()) valor = " ";
            linhas.push_back({q->FieldByName("DESCRICAO")->AsString(), valor, nome});
        }
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    // The values stay values: the rows are built in memory, never pasted into a statement.
    Q_Grid->Close();
    // With no layout rows the grid stays closed, and SetaValorCampoBoleto then returns at its
    // Active test.
    if (linhas.empty()) return;
    Q_Grid->Open();
    // AppendRecord and First would fire the insert and scroll handlers while the grid is being
    // filled, so they are detached here and put back after the cursor is on the first row.
    auto antes = Q_Grid->BeforeInsert;
    auto rolar1 = Q_Grid->BeforeScroll, rolar2 = Q_Grid->AfterScroll;
    Q_Grid->BeforeInsert = nullptr;
    Q_Grid->BeforeScroll = nullptr;
    Q_Grid->AfterScroll = nullptr;
    // AppendRecord fills by position, so description, value and field name must follow the field
    // order of Q_Grid.
    for (const auto& l : linhas) Q_Grid->AppendRecord({Variant(l[0]), Variant(l[1]), Variant(l[2])});
    Q_Grid->First();
    Q_Grid->BeforeInsert = antes;
    Q_Grid->BeforeScroll = rolar1;
    Q_Grid->AfterScroll = rolar2;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos) {
    if (!Editavel() || !Q_Grid->Active() || Q_Grid->IsEmpty()) return;
    auto copia = [this] {
        std::string nome = Q_Grid->FieldByName("NOME_CAMPO")->AsString();
        if (nome.empty()) return;
        TField* f = MainTable->FindField(nome);
        if (!f) return;
        std::string v = Trim(Q_Grid->FieldByName("VALOR_CAMPO")->AsString());
        // A blank value makes the field null rather than an empty string; SetarCodBarraBoleto
        // tells filled fields from unfilled ones by IsNull.
        if (v.empty()) f->Clear();
        else f->SetAsString(v);
    };
    if (!todosCampos) {
        copia();
        return;
    }
    // Walking the rows moves the cursor, which would fire the scroll handlers. They are restored
    // on the error path too, otherwise the grid would stay without them.
    auto rolar1 = Q_Grid->BeforeScroll, rolar2 = Q_Grid->AfterScroll;
    Q_Grid->BeforeScroll = nullptr;
    Q_Grid->AfterScroll = nullptr;
    try {
        for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next()) copia();
    } catch (...) {
        Q_Grid->BeforeScroll = rolar1;
        Q_Grid->AfterScroll = rolar2;
        throw;
    }
    Q_Grid->BeforeScroll = rolar1;
    Q_Grid->AfterScroll = rolar2;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
    if (!MainTable || !MainTable->Active()) return;
    const TAbaBanco* aba = AbaDoBanco(BancoModalidade(), leiaute_pagfor);
    if (!aba) return;
    std::string texto = Trim(Controle<TEdit>(aba->CodBar)->Text());
    if (texto.empty() || texto == "!") return;
    int tipo = std::max(Controle<TRadioGroup>(aba->Seletor)->ItemIndex(), 0);
    // From here on, any way out reloads the grid from the record, including the exception raised
    // by Abort. The destructor swallows errors because one escaping while another exception
    // unwinds would end the program. The returns above come before it and do not reload.
    struct Reconstroi {
        TF_Titulo_Pagar_Detalhe_Modalidade* f;
        ~Reconstroi() {
            try {
                f->CarregaCamposBoleto();
            } catch (...) {
            }
        }
    } reconstroi{this};
    std::vector<TCampoLeiaute> campos;
    // The ORDER BY matters: a field may appear in several layout rows, and its pieces are joined
    // in sequence further down.
    TQuery* q = NovaConsulta(nullptr, "",
                             "SELECT NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO FROM KODRU_FIN.V_CONFIG_BOLETO WHERE"
                             " NVL(ID_TIPO_CODBAR,0) = :ID AND TIPO = :TIPO ORDER BY ORDEM");
    try {
        // A null type reads as 0 here and so matches the NVL in the query, whereas
        // CarregaCamposBoleto returns on a null type.
        q->ParamByName("ID")->SetValue(Variant(MainTable->FieldByName("ID_TIPO_CODBAR")->AsFloat()));
        q->ParamByName("TIPO")->SetValue(Variant(tipo));
        q->Open();
        for (; !q->Eof(); q->Next())
            campos.push_back({q->FieldByName("NOME_CAMPO")->AsString(), q->FieldByName("DESCRICAO")->AsString(),
                              static_cast<int>(q->FieldByName("POSICAO")->AsInteger()), static_cast<int>(q->FieldByName("TAMANHO")->AsInteger())});
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    if (campos.empty()) return;
    int maxima = 0;
    std::vector<TPecaCampo> pecas = PecasDoLeiaute(texto, campos, maxima);
    // No pieces is taken to mean the code is shorter than the layout needs, with maxima as the
    // last position required. Abort leaves before any field of MainTable has been changed.
    if (pecas.empty()) {
        MessageDlg("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\rExistem campos"
                   " parametrizados que vão até a posição " +
                       std::to_string(maxima) + " e o código de barras informado possui apenas " + std::to_string(Length(texto)) +
                       " posições.",
                   mtError, {mbOK});
        Abort();
    }
    if (MainTable->State() == dsBrowse) MainTable->Edit();
    // Clearing is a separate pass because the next loop reads a null field as "first piece" and a
    // filled one as "continue". Without it, a second reading would be appended to the old value.
    for (const auto& p : pecas)
        if (TField* f = MainTable->FindField(p.NomeCampo)) f->Clear();
    for (const auto& p : pecas) {
        TField* f = MainTable->FindField(p.NomeCampo);
        if (!f) continue;
        if (f->IsNull()) {
            // The amount comes as digits with two implied decimals: 0000012345 is stored as
            // 123.45. The digit test comes first because std::stod throws on text with no number
            // and stops silently at a stray character.
            if (p.NomeCampo == "VALOR_DOCUMENTO") {
                if (!SoDigitos(p.Texto)) {
                    MessageDlg("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!", mtError, {mbOK});
                    Abort();
                }
                f->SetValue(Variant(std::stod(p.Texto) / 100.0));
            } else {
                f->SetAsString(p.Texto);
            }
        } else {
            // A further piece of the same field is joined as text, not added: 12 followed by 34
            // gives 1234.
            std::string antes = f->DataType() == ftFloat ? FormatFloat("0.##", f->AsFloat()) : f->AsString();
            f->SetAsString(antes + p.Texto);
        }
    }
}

// ---- bills and taxes with bar code

void TF_Titulo_Pagar_Detalhe_Modalidade::ArrecadacaoExit(const TAbaArrecadacao& Aba) {
    auto* edit = Controle<TDBEdit>(Aba.CodBar);
    // The code is read from the control, not the record, so BlocoExit depends on its Define having
    // reached this edit before it calls here.
    std::string texto = Trim(edit->Text());
    if (texto.empty()) return;
    TDateTime emissao = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName("DATA_EMISSAO")->AsFloat() : 0;
    TCodBarFEBRABAN r;
    std::string falha = DecodificaCodBarFEBRABAN(texto, emissao, r);
    if (!falha.empty()) Recusa(falha, mtError, edit);
    Define("CODIGO_BARRA_BOLETO", Variant(r.codigoBarra));
    // A DataVencimento of 0 means the code carries no due date; the date already in the record is
    // kept, and the last line leaves its edit open for typing.
    if (r.DataVencimento > 0) Define("DATA_VENCIMENTO_BOLETO", Variant(r.DataVencimento));
    Define("LINHA_DIGITAVEL_BLOCO1", Variant(r.linhaDigitavelBloco1));
    Define("LINHA_DIGITAVEL_BLOCO2", Variant(r.linhaDigitavelBloco2));
    Define("LINHA_DIGITAVEL_BLOCO3", Variant(r.linhaDigitavelBloco3));
    Define("LINHA_DIGITAVEL_BLOCO4", Variant(r.linhaDigitavelBloco4));
    Define("LINHA_DIGITAVEL_BOLETO",
           Variant(r.linhaDigitavelBloco1 + r.linhaDigitavelBloco2 + r.linhaDigitavelBloco3 + r.linhaDigitavelBloco4));
    // a reference quantity (value identifiers 7 and 9) leaves the amount the user gave
    if (r.ValorEmReais) {
        Define("VALOR", Variant(r.Valor));
        if (Aba.ValorDocumento) Define("VALOR_DOCUMENTO", Variant(r.Valor));
    }
    Controle<TDBDateEdit>(Aba.Vencimento)->SetReadOnly(r.DataVencimento > 0);
}

// Checks the block being left and, once the four blocks are complete, builds the bar code from
// them and hands it to ArrecadacaoExit. It acts only when the selector is on its second option.
void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoExit(const TAbaArrecadacao& Aba, TWinControl* Bloco) {
    if (Controle<TRadioGroup>(Aba.Seletor)->ItemIndex() != 1) return;
    auto* b = dynamic_cast<TCustomEdit*>(Bloco);
    std::string texto = b ? Trim(b->Text()) : std::string();
    if (texto.empty()) return;
    std::string b1 = Trim(Controle<TDBEdit>(Aba.Blocos[0])->Text());
    TFalhaBloco falha = VerificaBlocoLinhaDigitavel(texto, b1);
    if (falha == TFalhaBloco::Tamanho) Recusa(MensagemFalhaBloco(falha), mtWarning, Bloco);
    if (falha == TFalhaBloco::Bloco1) Recusa(MensagemFalhaBloco(falha), mtWarning, Controle<TDBEdit>(Aba.CodBar));
    if (falha == TFalhaBloco::Digito) Recusa(MensagemFalhaBloco(falha), mtError, Controle<TDBEdit>(Aba.Blocos[0]));
    std::string todos;
    for (const char* n : Aba.Blocos) todos += Trim(Controle<TDBEdit>(n)->Text());
    // Four blocks of 12 digits make 48. The twelfth digit of each is its check digit, so the first
    // 11 of each are kept and 4 x 11 gives the 44-digit bar code. Until the total is 48, nothing
    // is written.
    if (Length(todos) == 48) {
        std::string cb;
        for (const char* n : Aba.Blocos) cb += Trim(Controle<TDBEdit>(n)->Text()).substr(0, 11);
        Define("CODIGO_BARRA_BOLETO", Variant(cb));
        ArrecadacaoExit(Aba);
    }
}

// Mode "B" opens the bar code edit and locks the four blocks; any other value does the reverse.
// The loop does not stop at the first match, since a bank may have more than one tab.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLayoutTributos(const std::string& Modo) {
    int banco = BancoModalidade();
    for (const auto& t : AbasArrecadacao()) {
        if (t.Banco != banco) continue;
        Controle<TDBEdit>(t.CodBar)->SetReadOnly(Modo != "B");
        for (const char* n : t.Blocos) Controle<TDBEdit>(n)->SetReadOnly(Modo == "B");
        TDateTime emissao = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName("DATA_EMISSAO")->AsFloat() : 0;
        // The lock follows the code already in the record, so changing the mode does not reopen a
        // due date that the bar code supplied.
        Controle<TDBDateEdit>(t.Vencimento)->SetReadOnly(VencimentoNoCodigoBarra(Campo("CODIGO_BARRA_BOLETO"), emissao));
        Controle<TDBEdit>(t.Valor)->SetReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ModoCodigoBarras(const std::string& Modo) { AjustaLayoutTributos(Modo); }
