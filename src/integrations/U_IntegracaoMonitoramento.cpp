// Ravex trip monitoring over SOAP: cancellation, the XML copies and the log line.

#include "src/integrations/U_IntegracaoMonitoramento.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/data/DBTables.h"
#include "platform/net/SoapTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;
using vs::soap::TRemotable;
using vs::soap::TSoapKind;
using vs::soap::TSoapValue;

using vs::dados::Consulta;

// Works character by character, so the ampersands it inserts are not escaped again. Apostrophes
// pass unchanged, so an attribute value built with it must stand in double quotes, as in
// GeraXMLRavex.
std::string Escapa(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

// The value as local wall-clock time: a value carrying an offset is converted from it.
std::string DataHoraLocal(const vs::soap::TXSDateTime& d) {
    int y = d.Year(), mo = d.Month(), dd = d.Day(), h = d.Hour(), mi = d.Minute(), s = d.Second();
    if (d.HasOffset()) {
        std::tm u{};
        u.tm_year = y - 1900;
        u.tm_mon = mo - 1;
        u.tm_mday = dd;
        u.tm_hour = h;
        u.tm_min = mi;
        u.tm_sec = s;
        // The offset, in minutes, is taken off to reach UTC before the conversion to local time:
        // 10:00 with -180 becomes 13:00 UTC.
        const std::time_t t = timegm(&u) - static_cast<std::time_t>(d.OffsetMinutes()) * 60;
        std::tm l{};
        localtime_r(&t, &l);
        y = l.tm_year + 1900, mo = l.tm_mon + 1, dd = l.tm_mday, h = l.tm_hour, mi = l.tm_min, s = l.tm_sec;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, dd, h, mi, s);
    return buf;
}

// Goes through a double with up to 15 significant digits, so trailing zeros vanish: 12.50 is
// written as 12.5.
std::string Decimal(const vs::soap::TXSDecimal& d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d.AsDouble());
    return buf;
}

// Declared ahead because Valor and Campos call each other: a member of a record may itself be a
// record or a list of records.
void Campos(std::string& x, const TRemotable& o);

// Appends one member as an element. The tags are written even when the value is null or of a kind
// not handled here, so the copy still shows the member, as an empty element.
void Valor(std::string& x, const std::string& nome, const vs::soap::TMemberInfo& m, const TSoapValue& v) {
    x += "<" + nome + ">";
    switch (v.Kind()) {
        case TSoapKind::String: x += Escapa(v.AsString()); break;
        case TSoapKind::Int32: x += std::to_string(v.AsInt32()); break;
        case TSoapKind::Int64: x += std::to_string(v.AsInt64()); break;
        case TSoapKind::Boolean: x += v.AsBoolean() ? "True" : "False"; break;
        case TSoapKind::DateTime:
            if (v.AsDateTime()) x += DataHoraLocal(*v.AsDateTime());
            break;
        case TSoapKind::Decimal:
            if (v.AsDecimal()) x += Decimal(*v.AsDecimal());
            break;
        case TSoapKind::Array: {
            // The cast relies on the member's type being a list type whenever the value's kind is
            // Array. Items are named after the element type, or "item" when the list has none.
            const auto* lista = static_cast<const vs::soap::TListType*>(m.Type);
            const std::string item = lista->Element ? lista->Element->Name : std::string("item");
            for (const auto& e : v.Items()) {
                x += "<" + item + ">";
                if (e.AsRecord()) Campos(x, *e.AsRecord());
                x += "</" + item + ">";
            }
            break;
        }
        case TSoapKind::Record:
            if (v.AsRecord()) Campos(x, *v.AsRecord());
            break;
        default: break;
    }
    x += "</" + nome + ">";
}

// Position i in Members() and Get(i) must refer to the same member, because the name and type come
// from one and the value from the other.
void Campos(std::string& x, const TRemotable& o) {
    const auto& membros = o.Members();
    for (size_t i = 0; i < membros.size(); ++i) Valor(x, membros[i].Name, membros[i], o.Get(i));
}

}  // namespace

TParametrosRavex LeParametrosRavex(double empresa) {
    QueryPtr q = Consulta(
        "SELECT UTILIZA_MONITORAMENTO_VIAGEM, LAYOUT_INTEGRACAO, WEB_SERVICE_URL, WEB_SERVICE_USUARIO,\r\n"
        "       WEB_SERVICE_SENHA, CODIGO_CANCELAMENTO\r\n"
        "  FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
    q->Open();
    TParametrosRavex p;
    // Without a row for the company the defaults stand: ativo is false, and CancelaViagemRavex
    // then ends without calling the service.
    if (q->IsEmpty()) return p;
    const Variant liga = q->FieldByName("UTILIZA_MONITORAMENTO_VIAGEM")->Value();
    p.ativo = !liga.IsNullOrEmpty() && liga.AsFloat() == 1 && q->FieldByName("LAYOUT_INTEGRACAO")->AsString() == "R";
    p.url = q->FieldByName("WEB_SERVICE_URL")->AsString();
    p.usuario = q->FieldByName("WEB_SERVICE_USUARIO")->AsString();
    p.senha = q->FieldByName("WEB_SERVICE_SENHA")->AsString();
    p.codigoCancelamento = q->FieldByName("CODIGO_CANCELAMENTO")->AsString();
    return p;
}

// "" when the settings allow a call, else the message.
std::string ConfereParametrosRavex(const TParametrosRavex& p) {
    // The first missing setting decides the message, in the order URL, user, password;
    // codigoCancelamento is not among the checked settings.
    if (p.url.empty()) return "URL do webservice não está parametrizado!";
    if (p.usuario.empty()) return "O Usuário do webservice não está parametrizado!";
    if (p.senha.empty()) return "A Senha do webservice não está parametrizado!";
    return "";
}


// Rebuilds the envelope from the object's members rather than from the text exchanged with the
// service, so the copy shows the values but not the exact message.
std::string GeraXMLRavex(const TRemotable& objeto, const std::string& login, TServico servico, bool resposta,
                         const std::string& ns) {
    const std::string operacao = servico == TServico::ImportarViagem ? "ImportarViagem" : "CancelarViagem";
    const std::string elemento = resposta ? operacao + "Response" : operacao;
    std::string x =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"schemas.xmlsoap.org/soap/envelope/\" xmlns:xsd=\"w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"w3.org/2001/XMLSchema-instance\"><Body><" +
        elemento + " xmlns=\"" + Escapa(ns) + "\">";
    // The password is never written into a copy.
    if (!resposta) x += "<Login>" + Escapa(login) + "</Login><Senha></Senha>";
    std::string nome = resposta ? elemento : objeto.Type().Name;
    // A trailing 2 of the type name is dropped, so a type named Viagem2 would be written as
    // Viagem. Reply names end in Response and are not affected.
    if (!nome.empty() && nome.back() == '2') nome.pop_back();
    x += "<" + nome + ">";
    Campos(x, objeto);
    x += "</" + nome + "></" + elemento + "></Body></soap:Envelope>";
    return x;
}

void ExibeLogMonitoramento(TCustomRichEdit* Log, const std::string& Texto, TColor Cor) {
    if (!Log) return;
    // The attributes apply to the text inserted next, so they must be set before the line is
    // added.
    Log->SelAttributes()->SetColor(Cor);
    Log->SelAttributes()->SetStyle(Cor == 0 ? TFontStyles{} : TFontStyles{fsBold});
    Log->Lines()->Add(Texto);
    if (Log->CanFocus()) Log->SetFocus();
    // Pending events are handled here, so other handlers can run before this returns; callers must
    // be ready for that.
    if (Application) Application->ProcessMessages();
}

void CancelaViagemRavex(int IdViagem, const std::string& Identificador, const std::string& Cnpj,
                        double CodigoEmpresa, std::string& XMLRetorno, int& Id, bool Atualiza,
                        std::string& Mensagem) {
    // The outputs get their not-called values first, so each early return leaves a defined result.
    // An inactive integration shows as Id -1 with an empty Mensagem, missing settings as Id -1
    // with a text.
    Mensagem.clear();
    XMLRetorno.clear();
    Id = -1;
    const TParametrosRavex p = LeParametrosRavex(CodigoEmpresa);
    if (!p.ativo) return;
    if (std::string m = ConfereParametrosRavex(p); !m.empty()) {
        Mensagem = m;
        return;
    }
    // Declared outside the try so that the handler can still report the Id once the service has
    // given one.
    int recebido = -1;
    try {
        auto porta = vs::integrations::GetSiviraFullWebServiceSoap(false, p.url);
        auto r = porta->CancelarViagem(p.usuario, p.senha, IdViagem, Identificador, Cnpj, p.codigoCancelamento);
        // Raised to reach the handler below, so a missing result is reported like a failed call,
        // with Id -1.
        if (!r) throw Exception("O serviço não retornou o resultado do cancelamento.");
        // Built before the Id is read, so the copy is kept if a later step fails.
        XMLRetorno = GeraXMLRavex(*r, p.usuario, TServico::CancelarViagem, true, p.url);
        recebido = r->GetInt("Id");
        Id = recebido;
        Mensagem = std::to_string(recebido) + " - " + (r->IsSpecified("Mensagem") ? r->GetString("Mensagem") : "");
        // A refused cancellation leaves the load list as it was.
        if (Atualiza && recebido > 0) {
            // The service has already answered with an Id above zero here. If the key is not a
            // number or the update fails, the handler keeps that Id and puts the failure in
            // Mensagem.
            const double romaneio = StrToFloat(Identificador);
            QueryPtr q = Consulta(
                "UPDATE KODRU_VEN.ROMANEIO SET STATUS_MONITORAMENTO = :STATUS, DATA_CANCELAMENTO_MONI = :DATA,\r\n"
                "       USUARIO_CANCELAMENTO_MONI = :USUARIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
            q->ParamByName("STATUS")->SetAsString("C");
            q->ParamByName("DATA")->SetAsDateTime(DataHoraServidor());
            q->ParamByName("USUARIO")->SetAsString(UsuarioAtual());
            q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio);
            q->ExecSQL();
        }
    } catch (const std::exception& e) {
        Id = recebido;
        Mensagem = std::string("Falha no envio do XML. Erro: ") + e.what();
    }
}
