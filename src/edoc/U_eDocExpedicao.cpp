#include "src/edoc/U_eDocExpedicao.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Mask.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocRomaneio.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;

using vs::dados::Consulta;

using vs::dados::Txt;

std::string g_campoAtual;

bool Comeca(const std::string& s, const char* p) { return AnsiUpperCase(s).rfind(AnsiUpperCase(p), 0) == 0; }
bool TemHora(const std::string& s) { return AnsiUpperCase(s).find("HORA") != std::string::npos; }
bool ComecaNumero(const std::string& m) { return !m.empty() && (m[0] == '0' || m[0] == '9'); }

std::string Troca(std::string s, char de, char para) {
    for (char& c : s)
        if (c == de) c = para;
    return s;
}

bool EhPontoFlutuante(TField* f) { return f->DataType() == ftFloat || f->DataType() == ftCurrency || f->DataType() == ftBCD; }

std::string Texto(const Variant& v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// D, then K: a date in the regional format rewritten with the mask; otherwise a mask with "9"
// laid over the text as an edit mask; otherwise the text as it is.
std::string PassoDataMascara(const std::string& texto, const std::string& formato, const std::string& nome,
                             bool soData) {
    TDateTime d;
    if (!Trim(texto).empty() && TryStrToDateTime(Trim(texto), d)) return FormatDateTime(formato, d);
    if (soData) return texto;
    if (formato.find('9') != std::string::npos && !Comeca(nome, "Texto Fixo")) return FormatMaskText(formato, texto);
    return texto;
}

// N: a Null number under a "9" mask is a blank when the rule applies, else zero by the mask.
std::string RegraNumero(const std::string& formato, const Variant& v, bool regraNula) {
    if (v.IsNullOrEmpty() && regraNula && !formato.empty() && formato[0] == '9') return " ";
    return expedicao::formatarNumeroMascara(formato, v.IsNullOrEmpty() ? Variant(0.0) : v);
}

std::string RegraHora(const std::string& formato, const Variant& v) {
    return expedicao::formatarDataMascara(Texto(v), formato);
}

// The full rule: F cells, the first cell of P and I, every cell of E.
std::string TextoCompleto(TField* f, const TColunaExpedicao& c) {
    const Variant v = f->Value();
    if (EhPontoFlutuante(f)) return RegraNumero(c.formato, v, true);
    std::string t;
    if (Comeca(c.nome, "Texto Fixo")) t = c.formato;
    else if (Comeca(c.nome, "Data")) t = Texto(v);
    else if (TemHora(c.nome)) t = RegraHora(c.formato, v);
    else if (ComecaNumero(c.formato)) t = RegraNumero(c.formato, v, false);
    else t = expedicao::completarTextoBanco(c.formato, v);
    return PassoDataMascara(t, c.formato, c.nome, false);
}

// The separated rule of P, I and T cells; the separator never comes out of a value.
std::string TextoSeparado(TField* f, const TColunaExpedicao& c, const std::string& tipo, bool regraNula) {
    const Variant v = f->Value();
    const char sep = tipo == "P" ? ';' : tipo == "I" ? '|' : ',';
    if (EhPontoFlutuante(f)) return RegraNumero(c.formato, v, regraNula);
    std::string t;
    if (Comeca(c.nome, "Texto Fixo")) t = tipo == "T" ? c.formato : Troca(c.formato, sep, ' ');
    else if (Comeca(c.nome, "Zeros")) t = c.formato;
    else if (TemHora(c.nome)) t = RegraHora(c.formato, v);
    else t = Troca(Troca(Texto(v), ',', '.'), sep, ' ');
    t = PassoDataMascara(t, c.formato, c.nome, tipo == "T");
    return tipo == "T" ? Troca(t, ',', '.') : Troca(t, sep, ' ');
}

const TColunaExpedicao& Coluna(const std::vector<TColunaExpedicao>& colunas, int i, TField* f) {
    static thread_local TColunaExpedicao vazia;
    if (static_cast<size_t>(i) < colunas.size()) return colunas[static_cast<size_t>(i)];
    vazia = {f->FieldName, ""};
    return vazia;
}

void Posiciona(int i, const TColunaExpedicao& c) { g_campoAtual = std::to_string(i + 1) + " - " + c.nome; }

std::ofstream Cria(const std::string& arquivo) {
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    if (!f) throw Exception("Não foi possível criar o arquivo " + arquivo);
    return f;
}

bool Identificador(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '#')) return false;
    return s.size() <= 128;
}

}  // namespace

namespace expedicao {

const std::string& campoLayoutAtual() { return g_campoAtual; }

std::string sqlArquivoExpedicao(const std::vector<std::string>& campos) {
    std::string sql = "SELECT\n";
    for (size_t i = 0; i < campos.size(); ++i) {
        const std::string campo = Trim(campos[i]);
        if (!Identificador(campo))
            throw Exception("O campo \"" + campo + "\" do Layout de Arquivo Expedição/Recepção não é uma coluna válida!");
        sql += (i == 0 ? "  TMP." : " ,TMP.") + campo + "\n";
    }
    if (campos.empty()) sql += "  TMP.ID_NOTA_FISCAL\n";
    sql += " FROM ( SELECT V.*\nFROM KODRU_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC V\nWHERE V.ID_NOTA_FISCAL = :ID_NOTA_FISCAL\n) TMP";
    return sql;
}

std::string formatarNumeroMascara(const std::string& mascara, const Variant& valor) {
    std::string m = SubstituiTexto(Troca(mascara, ',', '.'), "FM", "");
    QueryPtr q = Consulta("SELECT TRIM(LPAD(TO_CHAR(:VALOR,'FM'||:MASCARA),LENGTH(TO_CHAR(:MASCARA)))) FROM DUAL");
    q->ParamByName("VALOR")->SetAsFloat(valor.AsFloat());
    q->ParamByName("MASCARA")->SetAsString(m);
    q->Open();
    const std::string r = q->Fields.Fields(0)->AsString();
    return mascara.find(',') != std::string::npos ? Troca(r, '.', ',') : r;
}

std::string formatarDataMascara(const std::string& valor, const std::string& mascara) {
    QueryPtr q = Consulta("SELECT TO_CHAR(TO_DATE(:VALOR,'DD/MM/YYYY HH24:MI:SS'),:MASCARA) FROM DUAL");
    q->ParamByName("VALOR")->SetAsString(valor);
    q->ParamByName("MASCARA")->SetAsString(Troca(mascara, ',', '.'));
    q->Open();
    return q->Fields.Fields(0)->AsString();
}

std::string completarTextoBanco(const std::string& mascara, const Variant& valor) {
    const std::string t = valor.IsNullOrEmpty() || valor.AsString().empty() ? std::string(" ") : valor.AsString();
    const int n = Length(mascara);
    if (Length(t) >= n) return Copy(t, 1, n);
    return t + std::string(static_cast<size_t>(n - Length(t)), ' ');
}

void gravarArquivoLayoutTexto(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& tipo,
                              const std::string& arquivo, const TOpcoesTexto& opcoes) {
    std::ofstream f = Cria(arquivo);
    if (tipo != "F" && tipo != "P" && tipo != "I" && tipo != "T") return;
    const std::string sep = tipo == "P" ? ";" : tipo == "I" ? "|" : ",";
    for (; !dados.Eof(); dados.Next()) {
        for (int i = 0; i < dados.Fields.Count(); ++i) {
            TField* campo = dados.Fields.Fields(i);
            const TColunaExpedicao& c = Coluna(colunas, i, campo);
            Posiciona(i, c);
            std::string texto;
            if (tipo == "F") texto = TextoCompleto(campo, c);
            else if (i == 0 && tipo != "T") texto = Trim(Troca(TextoCompleto(campo, c), sep[0], ' '));
            else
                texto = (i == 0 ? "" : sep) +
                        Trim(TextoSeparado(campo, c, tipo, i == 0 || tipo != "T" || opcoes.regraNulaTodasColunasT));
            f << Utf8ToAnsi(texto);
            f.flush();
        }
        f << "\r\n";
    }
    g_campoAtual.clear();
}

void gravarArquivoLayoutCSV(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& arquivo) {
    std::ofstream f = Cria(arquivo);
    std::string cabecalho;
    for (int i = 0; i < dados.Fields.Count(); ++i)
        cabecalho += (i ? ";" : "") + Troca(Coluna(colunas, i, dados.Fields.Fields(i)).nome, ';', ' ');
    f << Utf8ToAnsi(cabecalho) << "\r\n";
    for (; !dados.Eof(); dados.Next()) {
        std::string linha;
        for (int i = 0; i < dados.Fields.Count(); ++i) {
            TField* campo = dados.Fields.Fields(i);
            const TColunaExpedicao& c = Coluna(colunas, i, campo);
            Posiciona(i, c);
            std::string t = TextoCompleto(campo, c);
            if (!EhPontoFlutuante(campo)) t = Trim(t);
            linha += (i ? ";" : "") + Troca(t, ';', ' ');
        }
        f << Utf8ToAnsi(linha) << "\r\n";
    }
    g_campoAtual.clear();
}

void gravarArquivoLayoutJSON(TDataSet& dados, const std::vector<TColunaExpedicao>& colunas, const std::string& arquivo) {
    std::ofstream f = Cria(arquivo);
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (; !dados.Eof(); dados.Next()) {
        nlohmann::ordered_json objeto = nlohmann::ordered_json::object();
        for (int i = 0; i < dados.Fields.Count(); ++i) {
            TField* campo = dados.Fields.Fields(i);
            const TColunaExpedicao& c = Coluna(colunas, i, campo);
            Posiciona(i, c);
            if (EhPontoFlutuante(campo)) {
                // whole numbers as integers ("300", not "300.0")
                const double v = campo->IsNull() ? 0.0 : campo->AsFloat();
                if (std::floor(v) == v && std::fabs(v) < 9.0e15) objeto[c.nome] = static_cast<long long>(v);
                else objeto[c.nome] = v;
            } else {
                const std::string t = Comeca(c.nome, "Texto Fixo") ? c.formato : Texto(campo->Value());
                objeto[c.nome] = PassoDataMascara(t, c.formato, c.nome, true);
            }
        }
        lista.push_back(std::move(objeto));
    }
    f << Utf8ToAnsi(lista.dump());
    g_campoAtual.clear();
}

std::string extensaoFormato(const std::string& tipo) {
    if (tipo == "F" || tipo == "T" || tipo == "P" || tipo == "I") return ".txt";
    if (tipo == "E") return ".csv";
    if (tipo == "J") return ".json";
    return std::string();
}

std::string formatoLayoutArquivo(double id_layout) {
    QueryPtr q = Consulta("SELECT FORMATO FROM KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :PARAMETRO");
    q->ParamByName("PARAMETRO")->SetAsFloat(id_layout);
    q->Open();
    return q->IsEmpty() ? std::string() : Txt(q.get(), "FORMATO");
}

std::vector<TColunaExpedicao> colunasLayout(double id_layout) {
    QueryPtr q = Consulta(
        "SELECT a.campo, d.descricao, a.formato FROM kodru_ven.v_arquivo_expedicao a, kodru_ven.v_exp_expedicao_campos_disp d "
        "WHERE a.id_layout_arquivo_exp_rec = :ID_LAYOUT AND d.campo = a.campo ORDER BY a.ordem");
    q->ParamByName("ID_LAYOUT")->SetAsFloat(id_layout);
    q->Open();
    std::vector<TColunaExpedicao> r;
    for (q->First(); !q->Eof(); q->Next()) r.push_back({Txt(q.get(), "DESCRICAO"), Txt(q.get(), "FORMATO")});
    return r;
}

}  // namespace expedicao

// ---------------------------------------------------------------- the screens' run

std::string numeroPedidoRomaneio(TComponent& tela) {
    auto* romaneio = dynamic_cast<TDataSet*>(tela.FindComponent("Q_Romaneio"));
    if (!romaneio || !romaneio->Active() || romaneio->IsEmpty()) return std::string();
    for (const char* campo : {"NUMERO_PEDIDO", "SEQUENCIAL_PEDIDO"})
        if (TField* f = romaneio->FindField(campo)) return f->IsNull() ? std::string() : f->AsString();
    return std::string();
}

void TArquivoExpedicao::enviarArquivoExpedicao(TQuery* sel) {
    bool primeiro = true;
    for (sel->First(); !sel->Eof(); sel->Next()) {
        FcontrolaExibicaoMSGExpedicao = 0;
        const double entidade = sel->FieldByName("ID_ENTIDADE_DEST")->AsFloat();
        QueryPtr pref = Consulta(
            "SELECT c.enviar_arquivo_expedicao_email, c.id_layout_arquivo_exp_rec FROM kodru_fin.cliente c, kodru_ven.entidade e "
            "WHERE e.id_entidade = c.id_entidade AND c.id_entidade = :ID_ENTIDADE");
        pref->ParamByName("ID_ENTIDADE")->SetAsFloat(entidade);
        pref->Open();
        const double layout = pref->IsEmpty() ? 0 : pref->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat();
        QueryPtr verifica = Consulta(
            "SELECT CASE WHEN NVL(l.ativo, 0) = 0 THEN 'A' WHEN NVL(l.expedicao, 0) = 0 THEN 'B' END situacao "
            "FROM kodru_ven.layout_arquivo_exp_rec l WHERE l.id_layout_arquivo_exp_rec = :ID_LAYOUT");
        verifica->ParamByName("ID_LAYOUT")->SetAsFloat(layout);
        verifica->Open();
        const std::string s = verifica->IsEmpty() ? std::string() : Txt(verifica.get(), "SITUACAO");
        if (s == "A" || s == "B") {
            escreve("Arquivo Expedição não enviado porque o Layout " + FormatFloat("0", layout) +
                        " parametrizado nas Preferências do Cliente " + FormatFloat("0", entidade) +
                        (s == "A" ? " não está Ativo." : " não é do tipo Expedição."),
                    clRed);
            continue;
        }
        if (pref->IsEmpty() || pref->FieldByName("ENVIAR_ARQUIVO_EXPEDICAO_EMAIL")->AsInteger() != 1) continue;
        if (primeiro) {
            escreve("Configurando Layout Da Expedição para envio de email...", clBlack);
            escreve("Carregando parâmetros...", clBlack);
            primeiro = false;
        }
        QueryPtr campos = Consulta(
            "SELECT a.campo, a.formato, a.ordem, d.descricao FROM kodru_ven.v_arquivo_expedicao a, "
            "kodru_ven.v_exp_expedicao_campos_disp d WHERE a.id_layout_arquivo_exp_rec = :ID_LAYOUT AND d.campo = a.campo "
            "ORDER BY a.ordem");
        campos->ParamByName("ID_LAYOUT")->SetAsFloat(layout);
        campos->Open();
        if (campos->IsEmpty()) continue;
        gerarArquivoLayoutExpedicao(*campos, Txt(sel, "NUMERO_DOCUMENTO"), sel->FieldByName("CODIGO_EMPRESA")->AsFloat(),
                                    Txt(sel, "NOME_DEST"), layout, sel->FieldByName("ID_NOTA_FISCAL")->AsFloat(), entidade);
    }
    sel->First();
    if (FcontrolaExibicaoMSGExpedicao == 1 && vExisteAutoTexto)
        escreve("Envio de email com o Layout da Expedição finalizado.", clBlack);
}

void TArquivoExpedicao::gerarArquivoLayoutExpedicao(TDataSet& campos, const std::string& numero, double empresa,
                                                   const std::string&, double id_layout, double id_nota,
                                                   double id_entidade) {
    QueryPtr emails = Consulta("SELECT id_entidade, email, tipo_mail FROM kodru_ven.entidade_email "
                               "WHERE id_entidade = :id_entidade AND tipo_mail = 'FA' GROUP BY id_entidade, email, tipo_mail");
    emails->ParamByName("id_entidade")->SetAsFloat(id_entidade);
    emails->Open();
    std::vector<std::string> nomes;
    std::vector<TColunaExpedicao> colunas;
    for (campos.First(); !campos.Eof(); campos.Next()) {
        nomes.push_back(Txt(&campos, "CAMPO"));
        colunas.push_back({Txt(&campos, "DESCRICAO"), Txt(&campos, "FORMATO")});
    }
    QueryPtr dados;
    try {
        dados = Consulta(expedicao::sqlArquivoExpedicao(nomes));
        dados->ParamByName("ID_NOTA_FISCAL")->SetAsFloat(id_nota);
        dados->Open();
    } catch (const std::exception& e) {
        FcontrolaExibicaoMSGExpedicao = 0;
        escreve("Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui "
                "o campo com problema de formato. Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! " +
                    std::string(e.what()),
                clRed);
        return;
    }
    if (dados->IsEmpty()) {
        FcontrolaExibicaoMSGExpedicao = 0;
        escreve("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora para envio do "
                "Arquivo por E-mail!",
                clRed);
        return;
    }
    try {
        FcontrolaExibicaoMSGExpedicao = 1;
        const std::string tipo = expedicao::formatoLayoutArquivo(id_layout);
        const std::string extensao = expedicao::extensaoFormato(tipo);
        if (extensao.empty()) return;
        const std::string arquivo = vs::os::TempFolder() + "EXPEDICAO_NF" + numero + extensao;
        if (FileExists(arquivo)) DeleteFile(arquivo);
        if (tipo == "E") expedicao::gravarArquivoLayoutCSV(*dados, colunas, arquivo);
        else if (tipo == "J") expedicao::gravarArquivoLayoutJSON(*dados, colunas, arquivo);
        else expedicao::gravarArquivoLayoutTexto(*dados, colunas, tipo, arquivo);
        for (emails->First(); !emails->Eof(); emails->Next())
            enviarEmailArquivoExpedicao(arquivo, Txt(emails.get(), "EMAIL"), empresa, numero, FormatFloat("0", id_nota));
        DeleteFile(arquivo);
        if (emails->IsEmpty()) {
            FcontrolaExibicaoMSGExpedicao = 0;
            escreve("Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do documento " +
                        numero + "!",
                    clRed);
        }
    } catch (const std::exception& e) {
        const std::string campo = expedicao::campoLayoutAtual();
        FcontrolaExibicaoMSGExpedicao = 0;
        escreve("Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado possui o "
                "campo " + campo + " com problema de formato. Por favor, verifique o Cadastro de Layout de Arquivo "
                "Expedição/Recepção! " + e.what(),
                clRed);
    }
}

void TArquivoExpedicao::enviarEmailArquivoExpedicao(const std::string& arquivo, const std::string& email, double empresa,
                                                   const std::string& numero, const std::string& id_nota) {
    (void)numero;
    QueryPtr texto = Consulta(
        "SELECT a.assunto, a.mensagem, p.remetente_default FROM kodru_ven.parametros vp, kodru.auto_texto a, "
        "kodru.processo_notificacao p WHERE vp.codigo_empresa = :CODIGO_EMPRESA "
        "AND a.id_auto_texto = vp.id_auto_texto_exped_fat_email AND a.id_processo_notificacao = 7 "
        "AND p.id_processo_notificacao = a.id_processo_notificacao");
    texto->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
    texto->Open();
    vExisteAutoTexto = !texto->IsEmpty();
    if (!vExisteAutoTexto) {
        escreve("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi configurado! Por "
                "favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo Expedição!",
                clRed);
        return;
    }
    const std::string pedido = numeroPedido ? numeroPedido() : std::string();
    auto troca = [&](const std::string& t) { return ReplaceText(t, "<NUMERO_PEDIDO>", pedido); };
    const std::string assunto = troca(Txt(texto.get(), "ASSUNTO"));
    const std::string mensagem = troca(Txt(texto.get(), "MENSAGEM"));
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    try {
        if (db && !db->InTransaction()) db->StartTransaction();
        const double id = ProximaSequencia("KODRU.SQ_NOTIFICACAO");
        QueryPtr n = Consulta(
            "BEGIN INSERT INTO kodru.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, "
            "tipo, remetente, destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa) VALUES "
            "(:id_notificacao, 7, SYSDATE, TRIM(USER), 'E', :remetente, :destinatario, :assunto, :mensagem, 0, "
            "'KODRU_NFE.NOTA_FISCAL', :chave, :codigo_empresa); COMMIT; END;");
        n->ParamByName("id_notificacao")->SetAsFloat(id);
        n->ParamByName("remetente")->SetAsString(Txt(texto.get(), "REMETENTE_DEFAULT"));
        n->ParamByName("destinatario")->SetAsString(email);
        n->ParamByName("assunto")->SetAsString(assunto);
        n->ParamByName("mensagem")->SetAsMemo(mensagem);
        n->ParamByName("chave")->SetAsString(id_nota);
        n->ParamByName("codigo_empresa")->SetAsFloat(empresa);
        n->ExecSQL();
        edoc_romaneio::AnexaNotificacao(Variant(id), arquivo, ExtractFileName(arquivo));
        if (db && db->InTransaction()) db->Commit();
    } catch (const std::exception& e) {
        escreve("ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: " +
                    std::string(e.what()),
                clRed);
        if (db && db->InTransaction()) db->Rollback();
    }
}
