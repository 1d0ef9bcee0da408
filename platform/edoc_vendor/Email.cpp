// E-mail of the documents' files through the company's SMTP server (libcurl): TLS always, from
// the start on port 465 and by STARTTLS on any other port; a server that offers no TLS is
// refused before the login. The password goes to the login only, never into a message.

#include <curl/curl.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Interno.h"
#include "platform/edoc_vendor/XmlSec.h"

namespace {

// Header values cannot carry line breaks (no header of our own can be smuggled in).
std::string UmaLinha(const std::string& s) {
    // Each CR or LF becomes one blank, so "a\r\nb" gives "a  b"; the final Trim drops blanks at
    // both ends, and a value of line breaks alone comes out empty.
    std::string r;
    for (char c : s) r += (c == '\r' || c == '\n') ? ' ' : c;
    return Trim(r);
}

std::vector<std::string> Enderecos(const std::string& lista) {
    std::vector<std::string> r;
    std::string atual;
    // The extra ";" closes the last address inside the loop, so no separate step is needed after
    // it.
    for (char c : lista + ";") {
        if (c == ';' || c == ',') {
            std::string e = UmaLinha(atual);
            if (!e.empty()) {
                if (e.find('@') == std::string::npos || e.find_first_of(" <>\"") != std::string::npos)
                    throw EspdError("Endereço de e-mail inválido: \"" + e + "\".");
                r.push_back(e);
            }
            atual.clear();
        } else {
            atual += c;
        }
    }
    return r;
}

// RFC 2047 for the subject (UTF-8, Base64).
std::string Assunto(const std::string& s) {
    const std::string t = UmaLinha(s);
    // One byte outside ASCII is enough to encode the whole subject; "Nota 10" passes through
    // unchanged.
    for (unsigned char c : t)
        if (c >= 0x80) return "=?UTF-8?B?" + vs::edoc_vendor::ParaBase64(t) + "?=";
    return t;
}

std::string Juntos(const std::vector<std::string>& v) {
    std::string r;
    for (const auto& e : v) r += (r.empty() ? "" : ", ") + e;
    return r;
}

}  // namespace

// Checks the settings, addresses and attachments first, so those errors are raised before any
// connection is opened. Then it fills one curl handle with connection, envelope, headers and MIME
// body, and sends it with a single curl_easy_perform. Failures surface as EspdError.
void TspdComponente::EnviaEmail(const std::vector<std::string>& Anexos) const {
    const TspdEmailSettings& e = EmailSettings;
    const std::string servidor = UmaLinha(e.ServidorSmtp);
    // The name is pasted into a URL below, where "/" would begin a path and "@" would end a user
    // part; a bare host name is therefore required.
    if (servidor.empty() || servidor.find_first_of("/ @") != std::string::npos)
        throw EspdError("Servidor SMTP não configurado ou inválido: \"" + servidor + "\".");
    if (e.Porta <= 0 || e.Porta > 65535) throw EspdError("Porta SMTP inválida: " + std::to_string(e.Porta) + ".");
    std::vector<std::string> de = Enderecos(e.EmailRemetente);
    // Exactly one sender is needed, because de[0] serves both as the envelope's MAIL FROM and as
    // the From header.
    if (de.size() != 1) throw EspdError("Remetente do e-mail não configurado.");
    std::vector<std::string> para = Enderecos(e.EmailDestinatario), cc = Enderecos(e.CC), cco = Enderecos(e.CCo);
    if (para.empty()) throw EspdError("Destinatário do e-mail não informado.");
    for (const std::string& a : Anexos)
        if (!std::filesystem::is_regular_file(a)) throw EspdError("Anexo do e-mail não encontrado: " + a);

    static std::once_flag once;
    // curl_global_init is process-wide, so call_once runs it a single time even when several
    // threads send their first e-mail together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw EspdError("Não foi possível iniciar o envio de e-mail.");
    CURL* c = curl.get();
    const std::string url = std::string(e.Porta == 465 ? "smtps://" : "smtp://") + servidor + ":" + std::to_string(e.Porta);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Makes TLS a condition of the transfer instead of a preference. A refusal comes back as
    // CURLE_USE_SSL_FAILED, which has its own message at the end. The options are variadic, hence
    // the casts to long and the L suffixes.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!e.ArquivoCA.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, e.ArquivoCA.c_str());
    // Without a user no credentials are set at all, and the password is left unused.
    if (!e.Usuario.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, e.Usuario.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, e.Senha.c_str());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs > 0 ? ConnectTimeoutMs : 10000));
    // This limit covers the whole transfer, attachments included, while the one above covers
    // connecting only. Zero or negative settings fall back to 60 s and 10 s.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(e.TimeoutMs > 0 ? e.TimeoutMs : 60000));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const std::string remetente = "<" + de[0] + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remetente.c_str());
    curl_slist* rcpt = nullptr;
    // The envelope takes all three lists: one address in each gives three RCPT commands.
    for (const auto* lista : {&para, &cc, &cco})
        for (const std::string& a : *lista) rcpt = curl_slist_append(rcpt, ("<" + a + ">").c_str());
    // libcurl keeps a pointer to the list instead of copying it, so the guard must outlive
    // curl_easy_perform; the same holds for cabGuard.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);

    // The cco addresses get no header here; they are in the envelope only, which keeps them hidden
    // from the other recipients.
    curl_slist* cab = nullptr;
    cab = curl_slist_append(cab, ("From: " + de[0]).c_str());
    cab = curl_slist_append(cab, ("To: " + Juntos(para)).c_str());
    if (!cc.empty()) cab = curl_slist_append(cab, ("Cc: " + Juntos(cc)).c_str());
    cab = curl_slist_append(cab, ("Subject: " + Assunto(e.Assunto)).c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> cabGuard(cab, curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);

    std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    curl_mime_data(texto, e.Mensagem.c_str(), CURL_ZERO_TERMINATED);
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    for (const std::string& a : Anexos) {
        curl_mimepart* p = curl_mime_addpart(mime.get());
        // Only the path is given here; the content is read during the transfer, and the part takes
        // the file's base name as its name.
        curl_mime_filedata(p, a.c_str());
        curl_mime_encoder(p, "base64");
        const std::string ext = std::filesystem::path(a).extension().string();
        curl_mime_type(p, ext == ".pdf" || ext == ".PDF" ? "application/pdf"
                          : ext == ".xml" || ext == ".XML" ? "application/xml"
                                                           : "application/octet-stream");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Must stay alive until the transfer ends, as libcurl writes into it. Starting empty, it shows
    // whether a detailed text arrived; otherwise the generic text of the code is used.
    char erro[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        std::string motivo = *erro ? erro : curl_easy_strerror(rc);
        if (!e.Senha.empty())
            for (size_t p; (p = motivo.find(e.Senha)) != std::string::npos;) motivo.replace(p, e.Senha.size(), "***");
        if (rc == CURLE_USE_SSL_FAILED) motivo = "o servidor não oferece conexão segura (TLS)";
        throw EspdError("Falha ao enviar o e-mail pelo servidor " + servidor + ":" + std::to_string(e.Porta) + ": " + motivo);
    }
}

namespace {

// Appends the files listed in `outros` after the fixed ones: "a.pdf; ;b.txt" adds two. Only ";"
// separates here, so a comma may be part of a file name.
std::vector<std::string> ComOutros(std::vector<std::string> anexos, const std::string& outros) {
    std::string atual;
    for (char c : outros + ";") {
        if (c == ';') {
            if (!Trim(atual).empty()) anexos.push_back(Trim(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    return anexos;
}

}  // namespace

void TspdNFe::EnviarNotaDestinatarioAnexos(const std::string& ArquivoPdf, const std::string& ArquivoXml,
                                           const std::string& Outros) {
    // The XML is attached before the PDF, although the parameters come in the opposite order.
    EnviaEmail(ComOutros({ArquivoXml, ArquivoPdf}, Outros));
}

void TspdCTe::EnviarConhecimentoTomadorAnexos(const std::string& ArquivoXml, const std::string& ArquivoPdf) {
    EnviaEmail({ArquivoXml, ArquivoPdf});
}

void TspdMDFe::EnviaEmailXMLMDFe(const std::string& aArquivoXML, const std::string& aOutros,
                                 const std::string& aEmailDestinatario) {
    // EnviaEmail reads its recipient from the member, so a recipient given here replaces it for
    // this one call. The copy is put back on success and on failure alike; a blank argument keeps
    // the configured recipient.
    TspdEmailSettings antes = EmailSettings;
    if (!Trim(aEmailDestinatario).empty()) EmailSettings.EmailDestinatario = aEmailDestinatario;
    try {
        EnviaEmail(ComOutros({aArquivoXML}, aOutros));
    } catch (...) {
        EmailSettings = antes;
        throw;
    }
    EmailSettings = antes;
}
