// The captions of the payment-modality form's fields. Every bank tab repeats the same columns
// (supplier bank, branch, account, bar code, tax reference ...), so one routine names them all
// after the tabs are built: a label the tab already has for a field is tied to it, and a field
// still without one gets a label named after its column.
#include <set>

#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Global_Form.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

using namespace vs::payables;
using namespace vs::payables::modalidade;

namespace {

struct TRotuloCampo {
    const char* Campo;
    const char* Titulo;
};

// The caption of each column as the payment screens name it.
const TRotuloCampo kRotulosCampo[] = {
    {"CODIGO_BANCO_MODALIDADE", "Banco Pagador"},
    {"CODIGO_BANCO_FORNECEDOR", "Banco"},
    {"CODIGO_AGENCIA_FORNECEDOR", "Agência"},
    {"DIGITO_AGENCIA_FORNECEDOR", "Dígito"},
    {"CONTA_CORRENTE_FORNECEDOR", "Conta Corrente"},
    {"DIGITO_CONTA_FORNECEDOR", "Dígito"},
    {"ID_TIPO_CODBAR", "Tipo Código de Barra"},
    {"CODIGO_BARRA_BOLETO", "Código de Barra"},
    {"LINHA_DIGITAVEL_BLOCO1", "Linha Digitável"},
    {"LINHA_DIGITAVEL_BLOCO2", "Bloco 2"},
    {"LINHA_DIGITAVEL_BLOCO3", "Bloco 3"},
    {"LINHA_DIGITAVEL_BLOCO4", "Bloco 4"},
    {"DATA_VENCIMENTO_BOLETO", "Vencimento"},
    {"VALOR", "Valor"},
    {"RAZAO_SOCIAL_FAVORECIDO", "Favorecido"},
    {"CNPJ_CPF_FAVORECIDO", "CPF/CNPJ"},
    {"CHAVE_PIX", "Chave PIX"},
    {"PIX_QRCODE", "QR Code PIX"},
    {"OBSERVACAO_PAGFOR", "Observação Pagamento Eletrônico"},
    {"MODALIDADE_PAGAMENTO", "Forma de Lançamento"},
    {"DESCRICAO_MODALIDADE", "Forma de Lançamento"},
    {"NUMERO_REFERENCIA_TRIBUTO", "Nº Referência (Tributo)"},
    {"CODIGO_PARAMETRO_PAG_INSS", "Código Pagamento INSS"},
    {"EXERCICIO", "Exercício"},
    {"CODIGO_FILIAL", "Filial"},
    {"CODIGO_RECEITA_TRIBUTO", "Código Receita"},
    {"TIPO_DOCUMENTO", "Tipo de Documento"},
    {"INSTRUCAO", "Instrução"},
    {"CODIGO_RASTREAMENTO", "Código Rastreamento"},
    {"MOEDA", "Moeda"},
    {"CAMPO_LIVRE", "Campo Livre"},
    {"DIGITO_CODIGO_BARRA", "Dígito Código de Barra"},
    {"RECONHECIMENTO_DIVIDA", "Reconhecimento Dívida"},
    {"CODIGO_MOTIVO_ALEGACAO", "Motivo Alegação"},
};

const char* TituloDoCampo(const std::string& Campo) {
    for (const TRotuloCampo& r : kRotulosCampo)
        if (Campo == r.Campo) return r.Titulo;
    return nullptr;
}

// The column a data-aware input edits; empty for an unbound one.
std::string CampoDe(TComponent* c) {
    if (auto* e = dynamic_cast<TCustomDBEdit*>(c)) return e->DataField();
    if (auto* m = dynamic_cast<TDBMemo*>(c)) return m->DataField();
    if (auto* b = dynamic_cast<TDBComboBox*>(c)) return b->DataField();
    if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) return l->DataField();
    return {};
}

bool Entrada(TComponent* c) {
    return dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TCustomComboBox*>(c) || dynamic_cast<TDBLookupComboBox*>(c);
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::RotulaCampos() {
    auto liga = [this](const std::string& rotulo, const std::string& campo) {
        auto* l = dynamic_cast<TCustomLabel*>(FindComponent(rotulo));
        auto* c = dynamic_cast<TWinControl*>(FindComponent(campo));
        if (l && c) l->SetFocusControl(c);
    };
    // the tabs' own labels: the chosen layout beside the bar-code edit, the tax page's reference,
    // payment code and period (their captions follow the modality)
    for (const TAbaBanco& a : AbasBanco()) liga(RotuloLayout(a), a.CodBar);
    for (const TTributoTab& t : kTributos) {
        liga(t.LblRef, t.EdtRef);
        if (*t.LblCod) liga(t.LblCod, t.EdtCod);
        liga(t.LblExercicio, t.EdtExercicio);
    }
    // the PagFor and HSBC sheets' balance-check times and INSS payment code
    liga("Label3", "AdrockDBDateTimeEdit1");
    liga("Label2", "AdrockDBDateTimeEdit4");
    liga("Label17", "DBEdit11");
    std::set<const TControl*> nomeados;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TCustomLabel*>(Components(i)); l && l->FocusControl()) nomeados.insert(l->FocusControl());
    // a label placed right before an input on its parent already names it
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* pai = dynamic_cast<TWinControl*>(Components(i));
        if (!pai) continue;
        bool esperando = false;
        for (int k = 0; k < pai->ControlCount(); ++k) {
            TControl* c = pai->Controls(k);
            auto* l = dynamic_cast<TCustomLabel*>(c);
            if (l && !dynamic_cast<TDBText*>(c)) {
                esperando = !l->FocusControl() && !l->Caption().empty();
            } else if (Entrada(c)) {
                if (esperando) nomeados.insert(c);
                esperando = false;
            }
        }
    }
    std::vector<TWinControl*> semRotulo;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Components(i)); c && Entrada(c) && !nomeados.count(c)) semRotulo.push_back(c);
    for (TWinControl* c : semRotulo) {
        const char* titulo = TituloDoCampo(CampoDe(c));
        if (!titulo || !c->Parent()) continue;
        auto* l = NovoComponente<TLabel>(this, c->Parent(), "lbl_" + c->Name());
        l->SetCaption(titulo);
        l->SetFocusControl(c);
    }
}
