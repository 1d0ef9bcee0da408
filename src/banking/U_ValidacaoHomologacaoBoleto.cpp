/*
 * Checks whether the settings that shape a boleto still match those approved for its account and
 * species. ValidaHomologacaoBoleto drives it: it loads the homologation record, joins 58 settings
 * into one "|"-separated key, and then either stores that key encrypted while approval is pending
 * or decrypts the stored key and records each field that differs. The steps share the record
 * through HomologacaoBoletoAtual, so it must be loaded before a key is stored or compared, and it
 * is cleared when the check ends. The order of kCampos is the key's format.
 */
#include "src/banking/U_ValidacaoHomologacaoBoleto.h"

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/banking/BancoTelas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Criptografa.h"

// An Id_homologacao_boleto of 0 is taken to mean that no record is loaded.
THomologacaoBoleto HomologacaoBoletoAtual;

namespace {

// For fonte 2, coluna is not a database column but a tag (OBS, POSTO, AG1 to AG6) that
// MontaChaveHomologacaoBoleto resolves from its text arguments. The rotulo is what a recorded
// difference shows as the changed field.
struct Campo {
    int fonte;  // 0 boleto, 1 financial parameters, 2 form text, 3 sales parameters
    const char* coluna;
    const char* rotulo;
};
// The stored keys hold values only, without names, so position is the sole link between a value
// and its field. Inserting, removing or reordering entries makes keys already stored compare
// against the wrong fields. The count 58 is repeated in the loops below, and 57 marks the last
// field, which gets no separator.
const Campo kCampos[58] = {
    {0, "NUMERO_DOCUMENTO_BOLETO", "Número Documento"}, {0, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {0, "COMPLEMENTO_CEDENTE", "Complemento Cedente"}, {0, "VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {0, "NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"}, {0, "TAXA_ADICIONAL", "Taxa Adicional"},
    {0, "PERCENTUAL_MORA_DIARIA", "Mora Diária"}, {0, "LOCAL_PAGAMENTO", "Local Pagamento"}, {0, "CARTEIRA", "Carteira"},
    {0, "CARTEIRA_IMPRESSAO", "Carteira Boleto"}, {0, "ESPECIE_BOLETO", "Espécie Boleto"}, {0, "NOME_CEDENTE", "Nome Cedente"},
    {0, "IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"}, {0, "ENDERECO_CEDENTE", "Endereço Cedente"},
    {0, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"}, {0, "USO_BANCO_COBRANCA", "Uso Banco"},
    {0, "IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {0, "NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"}, {0, "ACEITE_COBRANCA", "Aceite"},
    {0, "CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"}, {0, "CODIGO_CEDENTE", "Código Cedente"},
    {0, "DIGITO_CEDENTE", "Dígito Cedente"}, {0, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {0, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {0, "SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"}, {0, "CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {0, "DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"}, {0, "TIPO_CONTA", "Tipo Conta"}, {0, "MULTA", "Multa"},
    {0, "TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"}, {0, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {0, "TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"}, {0, "CIP", "CIP"}, {0, "BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {0, "DIAS_PROTESTO", "Dias Protesto"}, {0, "CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {0, "LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {0, "OPERACAO_DAYCOVAL", "Operação DAYCOVAL"}, {0, "CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {0, "DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"}, {0, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {1, "IMPRIME_COMPROVANTE_ENTREGA", "Imprime Comprovante Entrega"}, {2, "OBS", "Observação"}, {2, "POSTO", "Posto Agência"},
    {0, "SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"}, {0, "BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {2, "AG1", "Agencia Default"}, {2, "AG2", "Dígito Agência Default"}, {2, "AG3", "Agência Correspondente"},
    {2, "AG4", "Dígito Agência Correspondente"}, {2, "AG5", "Conta Correspondente"}, {2, "AG6", "Dígito Conta Correspondente"},
    {3, "DESCONTO_ABATIMENTO_BOLETO", "Desconto Abatimento Boleto"}, {0, "NOSSO_NUMERO_INI", "Início Faixa"},
    {0, "NOSSO_NUMERO_FIM", "Fim Faixa"}, {0, "PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {0, "QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"}, {0, "FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
};

// A missing dataset, a null field and an empty text all become "", so the key does not tell them
// apart.
std::string TextoDe(TDataSet* d, const char* coluna) {
    if (!d) return "";
    TField* f = d->FieldByName(coluna);
    return f->IsNull() ? "" : f->AsString();
}

// The caller owns the returned query; the callers here hold it in a unique_ptr.
TQuery* Q(const std::string& sql) {
    auto* q = new TQuery(nullptr);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

}  // namespace

const std::vector<std::string>& RotulosChaveHomologacao() {
    // Built once, on the first call, in key order: label i names part i of a key.
    static const std::vector<std::string> r = [] {
        std::vector<std::string> v;
        for (const Campo& c : kCampos) v.push_back(c.rotulo);
        return v;
    }();
    return r;
}

std::string MontaChaveHomologacaoBoleto(TDataSet* Boleto, TDataSet* ParametrosFinanceiro, TDataSet* Parametros,
                                        const std::string& Observacao, const std::string& PostoAgencia,
                                        const std::string& DadosAgencia) {
    std::vector<std::string> ag = DivideTexto(DadosAgencia, "|");
    // Pads a short list with empty texts and cuts a long one, so that indexes 0 to 5 exist for AG1
    // to AG6.
    ag.resize(6);
    std::string chave;
    for (int i = 0; i < 58; ++i) {
        const Campo& c = kCampos[i];
        std::string v;
        if (c.fonte == 0) v = TextoDe(Boleto, c.coluna);
        else if (c.fonte == 1) v = TextoDe(ParametrosFinanceiro, c.coluna);
        else if (c.fonte == 3) v = TextoDe(Parametros, c.coluna);
        else if (std::string(c.coluna) == "OBS") v = Observacao;
        else if (std::string(c.coluna) == "POSTO") v = PostoAgencia;
        else v = ag[static_cast<size_t>(c.coluna[2] - '1')];
        chave += v;
        // Empty values keep their place, so the key has 57 separators even when all the values are
        // blank, and is never an empty string.
        if (i < 57) chave += "|";
    }
    return chave;
}

void LimpaHomologacaoBoleto() { HomologacaoBoletoAtual = THomologacaoBoleto(); }

// Removes the rows of all accounts, so the table afterwards holds only what the next check
// records.
void LimpaDivergenciasHomologacao() {
    std::unique_ptr<TQuery> q(Q("DELETE FROM KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"));
    q->ExecSQL();
}

bool ExisteDivergenciaHomologacao() {
    std::unique_ptr<TQuery> q(Q("SELECT COUNT(*) FROM KODRU_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO"));
    q->Open();
    return q->Fields[0]->AsInteger() > 0;
}

// With no matching row, neither H nor the global is touched, so the caller must clear the global
// beforehand to recognise that case. With a row, the global receives a copy of H.
void CarregaHomologacaoBoleto(THomologacaoBoleto& H, double Especie, double Conta) {
    std::unique_ptr<TQuery> q(Q(
        "SELECT id_homologacao_boleto, homologado, chave_boleto, TO_CHAR(data_chave_boleto, 'DD/MM/YYYY HH24:MI:SS') data_chave, "
        "usuario_chave_boleto, versao_chave_boleto, id_especie_cobranca, sequencial_conta_corrente "
        "FROM kodru_fin.homologacao_boleto WHERE id_especie_cobranca = :especie AND sequencial_conta_corrente = :conta"));
    q->ParamByName("especie")->SetValue(Variant(Especie));
    q->ParamByName("conta")->SetValue(Variant(Conta));
    q->Open();
    if (q->IsEmpty()) return;
    // Fields are read by position, so the indexes here must follow the order of the SELECT list.
    // Null texts become "".
    auto txt = [&](int i) { return q->Fields[i]->IsNull() ? std::string() : q->Fields[i]->AsString(); };
    H.Id_homologacao_boleto = q->Fields[0]->AsFloat();
    H.Homologado = Variant(txt(1));
    H.Chave_boleto = txt(2);
    H.Data_chave_boleto = txt(3);
    H.Usuario_chave_boleto = txt(4);
    H.Versao_chave_boleto = txt(5);
    H.Id_especie_cobranca = q->Fields[6]->AsFloat();
    H.sequencial_conta_corrente = q->Fields[7]->AsFloat();
    HomologacaoBoletoAtual = H;
}

// Works on the record in the global, whose id selects the row to update. NVL turns a null
// homologado into 0 and keeps any other value, so storing a key never approves it. Each call
// replaces the key and adds one history row; both carry the same server time, which is read once.
void GravaChaveHomologacao(const std::string& ChaveEmbaralhada) {
    const THomologacaoBoleto& h = HomologacaoBoletoAtual;
    TDateTime agora = DataHoraServidor();
    std::string usuario = UsuarioAtual();
    long versao = 1;
    // An empty or non-numeric version makes stol throw and falls back to 1; "2" would be kept as
    // 2.
    try {
        versao = std::stol(h.Versao_chave_boleto);
    } catch (...) {
        versao = 1;
    }
    std::unique_ptr<TQuery> u(Q("UPDATE kodru_fin.homologacao_boleto SET chave_boleto = :chave, homologado = NVL(homologado, 0), "
                                "data_chave_boleto = :data, usuario_chave_boleto = :usuario, versao_chave_boleto = :versao "
                                "WHERE id_homologacao_boleto = :id"));
    u->ParamByName("chave")->SetValue(Variant(ChaveEmbaralhada));
    u->ParamByName("data")->SetValue(Variant(agora));
    u->ParamByName("usuario")->SetValue(Variant(usuario));
    u->ParamByName("versao")->SetValue(Variant(static_cast<int64_t>(versao)));
    u->ParamByName("id")->SetValue(Variant(h.Id_homologacao_boleto));
    u->ExecSQL();
    std::unique_ptr<TQuery> i(Q("INSERT INTO kodru_fin.historico_homologacao (id_historico_homologacao, sequencial_conta_corrente, "
                                "id_especie_cobranca, tipo, sequencial_titulo_receber, usuario, data) VALUES "
                                "(kodru_fin.sq_historico_homologacao.NEXTVAL, :conta, :especie, 'B', :titulo, :usuario, :data)"));
    i->ParamByName("conta")->SetValue(Variant(h.sequencial_conta_corrente));
    i->ParamByName("especie")->SetValue(Variant(h.Id_especie_cobranca));
    i->ParamByName("titulo")->SetValue(Variant(h.Sequencial_titulo_receber));
    i->ParamByName("usuario")->SetValue(Variant(usuario));
    i->ParamByName("data")->SetValue(Variant(agora));
    i->ExecSQL();
}

// Account, species and title come from the global, so it must be filled first. Empty values are
// stored as NULL.
void RegistraDivergenciaHomologacao(const std::string& Campo, const std::string& Antigo, const std::string& Novo) {
    const THomologacaoBoleto& h = HomologacaoBoletoAtual;
    std::unique_ptr<TQuery> q(Q("INSERT INTO kodru_fin.divergencia_homologacao_boleto (sequencial_conta_corrente, "
                                "id_especie_cobranca, sequencial_titulo_receber, campo_alterado, valor_antigo, valor_novo) "
                                "VALUES (:conta, :especie, :titulo, :campo, :antigo, :novo)"));
    q->ParamByName("conta")->SetValue(Variant(h.sequencial_conta_corrente));
    q->ParamByName("especie")->SetValue(Variant(h.Id_especie_cobranca));
    q->ParamByName("titulo")->SetValue(Variant(h.Sequencial_titulo_receber));
    q->ParamByName("campo")->SetValue(Variant(Campo));
    q->ParamByName("antigo")->SetValue(Antigo.empty() ? Variant::Null() : Variant(Antigo));
    q->ParamByName("novo")->SetValue(Novo.empty() ? Variant::Null() : Variant(Novo));
    q->ExecSQL();
}

void ComparaCamposChaveHomologacao(const std::vector<std::string>& Gravados, const std::vector<std::string>& Atuais) {
    // Parts are paired by position, so with different counts a field-by-field comparison would be
    // meaningless. A single row with both counts is recorded instead; an account with no stored
    // key gives 0 against 58.
    if (Gravados.size() != Atuais.size()) {
        RegistraDivergenciaHomologacao("ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE", std::to_string(Gravados.size()),
                                       std::to_string(Atuais.size()));
        vs::banking::Erro("Houve Alteração na quantidade de registro que compõem a chave de homologação!");
        return;
    }
    for (size_t i = 0; i < 58 && i < Atuais.size(); ++i)
        if (Gravados[i] != Atuais[i]) RegistraDivergenciaHomologacao(kCampos[i].rotulo, Gravados[i], Atuais[i]);
}

void ComparaChaveHomologacao(const std::string& ChaveAtual) {
    std::string gravada;
    // An empty stored key is not decrypted; gravada stays empty and splits into zero parts.
    if (!HomologacaoBoletoAtual.Chave_boleto.empty()) Criptografa("D", HomologacaoBoletoAtual.Chave_boleto, "", gravada);
    // Line breaks are dropped from both keys, so an observation that differs only in its line
    // breaks counts as equal. Empty parts are kept: "a||b" gives three parts and "a|" gives two.
    // Only a wholly empty text gives none.
    auto divide = [](const std::string& t) {
        std::vector<std::string> r;
        std::string s;
        for (char c : t)
            if (c != '\r' && c != '\n') s += c;
        if (s.empty()) return r;
        size_t i = 0;
        for (;;) {
            size_t j = s.find('|', i);
            r.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
            if (j == std::string::npos) break;
            i = j + 1;
        }
        return r;
    };
    std::string versao = HomologacaoBoletoAtual.Versao_chave_boleto;
    // Only version "1" has a comparison; for any other version nothing is compared or recorded.
    if (versao == "1") ComparaCamposChaveHomologacao(divide(gravada), divide(ChaveAtual));
}

void ValidaHomologacaoBoleto(const TDadosHomologacao& F) {
    // The destructor clears the global on every way out, early returns and exceptions included, so
    // one boleto's record does not carry over to the next check.
    struct Limpa {
        ~Limpa() { LimpaHomologacaoBoleto(); }
    } limpa;
    if (!F.Boleto || F.Boleto->IsEmpty()) return;
    LimpaDivergenciasHomologacao();
    // CarregaHomologacaoBoleto leaves the global alone when it finds no row, so without this reset
    // the id test below could see an older record.
    LimpaHomologacaoBoleto();
    // The corresponding account takes precedence: with 12 there and 5 as the default, account 12
    // is checked; only a null falls back to 5.
    TField* corresp = F.Boleto->FieldByName("SEQ_CONTA_CORRESPONDENTE");
    double conta = corresp->IsNull() ? F.Boleto->FieldByName("SEQ_CONTA_CORRENTE_DEFAULT")->AsFloat() : corresp->AsFloat();
    double especie = F.Boleto->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat();
    // Only the receiver for the load. The steps below read and change the global copy, not h.
    THomologacaoBoleto h;
    CarregaHomologacaoBoleto(h, especie, conta);
    // An account and species without a homologation record are not checked, and the user gets no
    // message.
    if (HomologacaoBoletoAtual.Id_homologacao_boleto == 0) return;
    // The title is not part of the loaded record. It has to be set before a key or a difference is
    // stored, since both inserts write it.
    HomologacaoBoletoAtual.Sequencial_titulo_receber = F.Boleto->FieldByName("SEQUENCIAL_TITULO_RECEBER")->AsFloat();
    // A record with no version yet is treated as version 1, the one for which a key is built
    // below.
    if (HomologacaoBoletoAtual.Versao_chave_boleto.empty() || HomologacaoBoletoAtual.Versao_chave_boleto == "0")
        HomologacaoBoletoAtual.Versao_chave_boleto = "1";
    std::string atual, embaralhada;
    if (HomologacaoBoletoAtual.Versao_chave_boleto == "1")
        atual = MontaChaveHomologacaoBoleto(F.Boleto, F.ParametrosFinanceiro, F.Parametros, F.ObservacaoBoleto, F.PostoAgencia,
                                            F.DadosAgenciaBoleto);
    if (!atual.empty()) Criptografa("E", atual, "", embaralhada);
    // Null, empty and "0" all mean approval is pending: the key is refreshed on each check and the
    // user is warned. With any other value the stored key stays as it is and the current one is
    // compared with it.
    std::string homologado = HomologacaoBoletoAtual.Homologado.IsNull() ? "" : HomologacaoBoletoAtual.Homologado.AsString();
    if (homologado.empty() || homologado == "0") {
        GravaChaveHomologacao(embaralhada);
        vs::banking::Aviso("ATENÇÃO! Conta Corrente em Homologação!");
    } else {
        ComparaChaveHomologacao(atual);
    }
}
