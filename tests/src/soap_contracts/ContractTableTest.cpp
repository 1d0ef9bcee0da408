// The contract table format: what a table declares and registers, the rpc/encoded and
// document/literal forms it drives, member flags, and the faults of a table.
#include <gtest/gtest.h>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/ContractTable.h"

using namespace vs::soap;

namespace {

// Indented lines belong to the unindented line above them. A parameter without a direction is an
// input, as pHashAut is, and an operation without "->" is a procedure. ConsultaCep names
// CepStructArray before it is declared, so type names may refer forward within a table.
const char* const kCep = R"(
contract TesteCep
# An rpc/encoded service in URN namespaces, without operation entries.
ns svc urn:Teste-ICep
porttype ICepTeste {FBC15975-7967-BAC4-3087-4AD43087F34B} ns=svc action=urn:Teste-ICep#%operationName% entries=none
op ConsultaCep -> CepStructArray
  pHashAut string
  cep string
op AS_Execute
  ProviderName string
  Params variant inout
  ErrorCount int out
in urn:ActionWebService
record CepStruct
  cod_munic string
  cep string
list CepStructArray of CepStruct
)";

// This table combines the less common forms. With "elements auto", Item2 also yields an element
// class Item, whereas element=later on Pedido2 puts its element class off until the closing
// "element" line. The dc: shorthand stands for the data contract namespace prefix, and the enum
// values run on over an indented second line.
const char* const kFlags = R"(
contract TesteFlags
ns t urn:teste
ns d dc:Teste.Dados
elements auto
porttype IFlags {00000000-0000-0000-0000-00000000F1A6} ns=t action=urn:teste/%operationName% options=document
op Enviar -> Pedido2
  pedido Pedido2
  codigos ArrayOfint item=codigo
  quando datetime nillable
  total decimal
op EnviarArquivo -> Protocolo
  arquivo StreamBody
in d
list ArrayOfint of int ns=arrays
list StreamBody of byte ns=message
record Pedido2 element=later
  Numero string attribute
  Itens  ArrayOfItem unbounded optional
  Nota   string unqualified optional
  Quando datetime optional nillable
  Valor  decimal optional
  Extra  variant optional
  Tipo   Situacao optional
record Item2
  Codigo int
list ArrayOfItem of Item2
enum Situacao xml=SituacaoPedido : Aberto
  : Fechado Cancelado
text Protocolo
element PedidoElemento of Pedido2
)";

// Ends before the closing ">" of the Envelope tag on purpose, so that a test can append the xmlns
// declarations its own contract needs.
const std::string kEnvHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

// Both contracts are parsed and registered once for the suite, and the tests share them. The
// registries they fill are reached through global functions, so a test that registers more under
// the same names would change what the others see.
class ContractTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // release() gives ownership to the static pointers, so the types stay alive from one test to
    // the next while other objects refer to them.
    cep_ = TContract::Parse(kCep).release();
    flags_ = TContract::Parse(kFlags).release();
    // Parsing comes first and registration second: the registry lookups in the tests depend on
    // these two calls.
    cep_->Initialize();
    flags_->Initialize();
  }
  static TContract* cep_;
  static TContract* flags_;
};

// Null until SetUpTestSuite has run, so the pointers may be used only inside tests of this
// fixture.
TContract* ContractTable::cep_ = nullptr;
TContract* ContractTable::flags_ = nullptr;

}  // namespace

TEST_F(ContractTable, DeclaresAndRegistersInTableOrder) {
  const auto& n = flags_->Counts();
  EXPECT_EQ(n.Records, 2);
  EXPECT_EQ(n.ElementClasses, 2);  // Item (auto) and PedidoElemento (later)
  EXPECT_EQ(n.Lists, 3);
  EXPECT_EQ(n.Enums, 1);
  EXPECT_EQ(n.Texts, 1);
  // Seven members of Pedido2 and one of Item2. PedidoElemento has the same members as Pedido2 but
  // adds nothing to the count.
  EXPECT_EQ(n.Members, 8);
  EXPECT_EQ(n.ItemNames, 1);
  EXPECT_EQ(n.Operations, 2);
  EXPECT_EQ(n.ParamEntries, 6);  // pedido, codigos, quando, arquivo and the results; not the decimal

  std::vector<std::string> order;
  // Flattens an entry into one string: the name, then "=" and the external name if there is one,
  // then "+" and the first property attribute. Item2 with external name Item becomes "Item2=Item".
  for (const auto* e : RemClassRegistry().Entries("TesteFlags"))
    order.push_back(e->Name + (e->ExtName.empty() ? "" : "=" + e->ExtName) +
                    (e->PropNames.empty() ? "" : "+" + e->PropNames[0].second));
  // Item follows Item2 directly because it is made automatically with it, while PedidoElemento
  // comes last, where its own line stands. Item has no "=" part because its external name is
  // empty.
  const std::vector<std::string> want = {
      "ArrayOfint",   "StreamBody",   "Pedido2=Pedido+[ArrayItemName=\"Item\"]", "Item2=Item", "Item",
      "ArrayOfItem",  "Situacao=SituacaoPedido", "Protocolo", "PedidoElemento=Pedido"};
  EXPECT_EQ(order, want);
  // Equal addresses mean that the element class shares one member list with its record instead of
  // holding a copy.
  EXPECT_EQ(&flags_->Record("PedidoElemento").Members(), &flags_->Record("Pedido2").Members());
  EXPECT_EQ(NamespaceOf(flags_->List("ArrayOfint")),
            "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
  EXPECT_EQ(NamespaceOf(flags_->Record("Item")), "http://schemas.datacontract.org/2004/07/Teste.Dados");
  EXPECT_EQ(flags_->Enum("Situacao").Values, (std::vector<std::string>{"Aberto", "Fechado", "Cancelado"}));
  // A name that is not registered under the namespace gives a null pointer, not an exception, so
  // callers have to test the result.
  EXPECT_EQ(RemClassRegistry().URIToInfo("urn:teste", "Nada"), nullptr);
  EXPECT_EQ(RemClassRegistry().URIToInfo("http://schemas.datacontract.org/2004/07/Teste.Dados", "Protocolo")->ValueKind,
            TSoapKind::String);

  // One attribute string joins two sources: the namespace comes from the list type's ns=arrays and
  // the item name from item=codigo on the parameter.
  const auto& p = InvRegistry().GetParamInfo(*flags_->PortType(), "Enviar", "codigos");
  EXPECT_EQ(p.AttrText, "[Namespace=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", "
                        "ArrayItemName=\"codigo\"]");
  // The decimal is left out of the ParamEntries count above, yet asking for it still gives a
  // usable result with no options set.
  EXPECT_EQ(InvRegistry().GetParamInfo(*flags_->PortType(), "Enviar", "total").Options, 0u);
  const auto& file = InvRegistry().GetParamInfo(*flags_->PortType(), "EnviarArquivo", "arquivo");
  EXPECT_EQ(file.AttrText, "[Namespace=\"http://schemas.microsoft.com/Message\"]");
  EXPECT_EQ(file.Options, 0u);

  // No operation entries for a contract with entries=none; its port type is still there.
  const auto* e = InvRegistry().FindInterface("ICepTeste");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->Methods.empty());
  // The ICepTeste line has no options= part, which leaves the value at 0.
  EXPECT_EQ(e->InvokeOptions, 0u);
  // %operationName% in the action pattern is replaced by the operation's name.
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(*cep_->PortType(), "ConsultaCep"), "urn:Teste-ICep#ConsultaCep");

  // The init counter lets a module register once.
  const size_t before = RemClassRegistry().Entries("TesteCep").size();
  // The suite setup has already initialized this contract, so this second call must add no
  // entries. Finalize then balances it, which leaves the entries in place for the tests that
  // follow.
  cep_->Initialize();
  cep_->Finalize();
  EXPECT_EQ(RemClassRegistry().Entries("TesteCep").size(), before);
  // The expected value counts the setup's Initialize as well as the pair above; another call to
  // either method before this point would shift it.
  EXPECT_EQ(cep_->InitCounter(), -1);
}

TEST_F(ContractTable, WritesAndReadsDocumentLiteralWithMemberFlags) {
  auto pedido = flags_->New("Pedido2");
  // Numero is flagged as an attribute, so it is written on the pedido tag itself and not as a
  // child element.
  pedido->SetString("Numero", "7");
  std::vector<TSoapValue> itens;
  // Itens is unbounded, so these two records become two ns2:Itens elements side by side, with no
  // list element around them.
  for (int code : {1, 2}) {
    auto item = flags_->New("Item2");
    item->SetInt("Codigo", code);
    // The value takes the record over by move, so item must not be used after this line.
    itens.push_back(TSoapValue::Record(std::move(item)));
  }
  pedido->SetArray("Itens", std::move(itens));
  pedido->SetString("Nota", "obs");
  // Setting null is not the same as leaving the member unset: Quando is optional and nillable, so
  // it is written as an element with xsi:nil="true".
  pedido->SetDateTime("Quando", nullptr);
  // The trailing zero is there to show the normal form: "10.250" is written, and later read back,
  // as 10.25.
  pedido->SetDecimal("Valor", std::make_unique<TXSDecimal>("10.250"));
  // A variant has no declared wire type, so the writer adds an xsi:type taken from the value held,
  // here xsd:double.
  pedido->SetVariant("Extra", 2.5);
  pedido->SetEnum("Tipo", "Cancelado");
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::Record(std::move(pedido)));
  std::vector<TSoapValue> codes;
  // Unlike Itens, this list is a parameter with a wrapper: ns1:codigos encloses an ns3:codigo
  // element, named by item=codigo and placed in the list type's namespace.
  codes.push_back(TSoapValue::Int32(5));
  args.push_back(TSoapValue::Array(std::move(codes)));
  args.push_back(TSoapValue::DateTime(std::make_unique<TXSDateTime>(2024, 5, 6, 7, 8, 9)));
  // The null decimal for total, which is not nillable, leaves no element at all in the expected
  // request.
  args.push_back(TSoapValue::Decimal(nullptr));
  const std::string request = BuildSoapRequest(*flags_->PortType(), "Enviar", args);
  // Nota has no prefix because it is flagged unqualified; its neighbours carry ns2. The wrapper
  // and the parameters are in ns1, the namespace of the service.
  EXPECT_EQ(request,
            kEnvHead + " xmlns:ns1=\"urn:teste\" xmlns:ns2=\"http://schemas.datacontract.org/2004/07/Teste.Dados\" "
                       "xmlns:ns3=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"><soap:Body>"
                       "<ns1:Enviar><ns1:pedido Numero=\"7\"><ns2:Itens><ns2:Codigo>1</ns2:Codigo></ns2:Itens>"
                       "<ns2:Itens><ns2:Codigo>2</ns2:Codigo></ns2:Itens><Nota>obs</Nota>"
                       "<ns2:Quando xsi:nil=\"true\"/><ns2:Valor>10.25</ns2:Valor>"
                       "<ns2:Extra xsi:type=\"xsd:double\">2.5</ns2:Extra><ns2:Tipo>Cancelado</ns2:Tipo>"
                       "</ns1:pedido><ns1:codigos><ns3:codigo>5</ns3:codigo></ns1:codigos>"
                       "<ns1:quando>2024-05-06T07:08:09</ns1:quando></ns1:Enviar></soap:Body></soap:Envelope>");

  // The same record read back from a reply.
  const size_t from = request.find("<ns1:pedido");
  // 13 is the length of "</ns1:pedido>", so the cut includes the closing tag.
  const size_t to = request.find("</ns1:pedido>") + 13;
  std::string body = request.substr(from, to - from);
  // Replaces only the 11 characters of "<ns1:pedido", which keeps the Numero attribute that
  // follows. The next line takes body.size() afresh, because this replacement has changed the
  // length.
  body.replace(0, 11, "<ns1:EnviarResult");
  body.replace(body.size() - 13, 13, "</ns1:EnviarResult>");
  // Reuses the start of the request up to the Body, so that the ns1 and ns2 prefixes in the copied
  // record are still declared.
  const std::string reply = request.substr(0, request.find("<soap:Body>")) +
                            "<soap:Body><ns1:EnviarResponse>" + body +
                            "</ns1:EnviarResponse></soap:Body></soap:Envelope>";
  TSoapReply r = ParseSoapResponse(*flags_->PortType(), "Enviar", reply);
  TRemotable* back = r.Result.AsRecord();
  // The reply text is printed on failure, and the test stops here since back is dereferenced from
  // now on.
  ASSERT_NE(back, nullptr) << reply;
  EXPECT_EQ(back->GetString("Numero"), "7");
  ASSERT_EQ(back->GetArray("Itens").size(), 2u);
  EXPECT_EQ(back->GetArray("Itens")[1].AsRecord()->GetInt("Codigo"), 2);
  EXPECT_EQ(back->GetString("Nota"), "obs");
  // Together with the next check this shows that a nil element is read as specified but null, a
  // state distinct from an absent element.
  EXPECT_TRUE(back->IsSpecified("Quando"));
  EXPECT_EQ(back->GetDateTime("Quando"), nullptr);
  EXPECT_EQ(back->GetDecimal("Valor")->DecimalString(), "10.25");
  EXPECT_EQ(std::get<double>(back->GetVariant("Extra")), 2.5);
  EXPECT_EQ(back->GetEnum("Tipo"), "Cancelado");

  // A byte list travels as base64 text.
  std::vector<TSoapValue> file;
  // The length 4 must be given: the first byte is zero, and a string built from the bare literal
  // would end there, empty. The bytes 00 01 02 ff encode to AAEC/w==.
  file.push_back(TSoapValue::Binary(std::string("\x00\x01\x02\xff", 4)));
  const std::string sent = BuildSoapRequest(*flags_->PortType(), "EnviarArquivo", file);
  EXPECT_NE(sent.find("<ns1:EnviarArquivo><ns1:arquivo>AAEC/w==</ns1:arquivo></ns1:EnviarArquivo>"),
            std::string::npos) << sent;
  // A result type built by hand rather than from a table, so that reading of base64 can be tested
  // on an interface with one small operation.
  TListType bytes;
  bytes.Kind = TTypeKind::List;
  bytes.ValueKind = TSoapKind::Binary;
  TInterfaceDecl echo{"IBytes", "{00000000-0000-0000-0000-0000000000B1}", "TesteBytes", {}};
  echo.Methods.push_back({"Ler", {}, &bytes});
  InvRegistry().RegisterInterface(echo, "urn:b", "utf-8");
  // Marks the interface as document style, in keeping with the LerResponse and LerResult elements
  // of the replies below.
  InvRegistry().RegisterInvokeOptions(echo, ioDocument);
  const std::string head = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                           "<LerResponse><LerResult>";
  const std::string tail = "</LerResult></LerResponse></e:Body></e:Envelope>";
  // The line break inside the base64 text is skipped: "SGVs" gives "Hel" and "bG8=" gives "lo".
  EXPECT_EQ(ParseSoapResponse(echo, "Ler", head + "SGVs\nbG8=" + tail).Result.AsBinary(), "Hello");
  // "*" is outside the base64 alphabet, and the reader must throw rather than drop it or return
  // part of the data.
  EXPECT_THROW(ParseSoapResponse(echo, "Ler", head + "SGV*" + tail), ESOAPError);
}

TEST_F(ContractTable, WritesAndReadsRpcEncoded) {
  std::vector<TSoapValue> args;
  args.push_back(TSoapValue::String("hash"));
  args.push_back(TSoapValue::String("01001-000"));
  // In the encoded form the operation element carries the encodingStyle, and the parameters have
  // no prefix but state their types. Compare the document form above, where parameters are
  // qualified and typed by the contract alone.
  EXPECT_EQ(BuildSoapRequest(*cep_->PortType(), "ConsultaCep", args),
            kEnvHead + " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
                       "xmlns:ns1=\"urn:Teste-ICep\"><soap:Body><ns1:ConsultaCep "
                       "soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                       "<pHashAut xsi:type=\"xsd:string\">hash</pHashAut>"
                       "<cep xsi:type=\"xsd:string\">01001-000</cep></ns1:ConsultaCep></soap:Body></soap:Envelope>");

  // An encoded reply with multi-reference values.
  const std::string reply =
      "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body "
      "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
      "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:Teste-ICep\"><return href=\"#1\"/></NS1:ConsultaCepResponse>"
      "<NS2:CepStructArray id=\"1\" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[2]\" "
      "xmlns:NS2=\"urn:ActionWebService\"><item href=\"#2\"/><item xsi:type=\"NS2:CepStruct\">"
      "<cod_munic xsi:type=\"xsd:string\">3550308</cod_munic><cep xsi:type=\"xsd:string\">01001000</cep>"
      "</item></NS2:CepStructArray><NS3:CepStruct id=\"2\" xsi:type=\"NS3:CepStruct\" "
      "xmlns:NS3=\"urn:ActionWebService\"><cod_munic>4106902</cod_munic><cep><![CDATA[80010-000]]></cep>"
      "</NS3:CepStruct></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // The return element leads by href to the array with id 1, whose first item leads on to id 2,
  // while the second item is written in place.
  TSoapReply r = ParseSoapResponse(*cep_->PortType(), "ConsultaCep", reply);
  const auto& items = r.Result.Items();
  ASSERT_EQ(items.size(), 2u);
  // The result keeps the order of the array and not that of the Body: item 0 comes from the
  // referenced element at the end, which also holds its text in a CDATA section and has members
  // without xsi:type.
  EXPECT_EQ(items[0].AsRecord()->GetString("cep"), "80010-000");
  EXPECT_EQ(items[1].AsRecord()->GetString("cod_munic"), "3550308");

  // Many references, each to its own element, are read in their order; an element referred to
  // twice (shared elements multiply the values read for every path to them) and a reference to
  // no element are refused.
  auto Resposta = [](const std::string& itens, const std::string& elementos, int n) {
    return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<SOAP-ENV:Body><NS1:ConsultaCepResponse xmlns:NS1=\"urn:Teste-ICep\"><return href=\"#lista\"/></NS1:ConsultaCepResponse>"
           "<NS2:CepStructArray id=\"lista\" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[" +
           std::to_string(n) + "]\" xmlns:NS2=\"urn:ActionWebService\">" + itens + "</NS2:CepStructArray>" + elementos +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  };
  // The record holds only cep; cod_munic is left out, which the successful read below accepts.
  auto Elemento = [](const std::string& id, const std::string& cep) {
    return "<NS3:CepStruct id=\"" + id + "\" xmlns:NS3=\"urn:ActionWebService\"><cep>" + cep + "</cep></NS3:CepStruct>";
  };
  {
    const int n = 5000;
    std::string itens, elementos;
    for (int i = 0; i < n; ++i) {
      itens += "<item href=\"#c" + std::to_string(i) + "\"/>";
      // Putting new elements in front reverses them against the items. A reader that matched by
      // position instead of by id would give item 0 the value 10004999 instead of 10000000.
      elementos = Elemento("c" + std::to_string(i), std::to_string(10000000 + i)) + elementos;  // last first
    }
    elementos += Elemento("c0", "duplicado");  // a later element of a known id is not the one referred to
    TSoapReply muitos = ParseSoapResponse(*cep_->PortType(), "ConsultaCep", Resposta(itens, elementos, n));
    ASSERT_EQ(muitos.Result.Items().size(), static_cast<size_t>(n));
    // Samples the first two, the middle and the last item; index 2500, for example, must hold
    // 10002500.
    for (int i : {0, 1, n / 2, n - 1})
      EXPECT_EQ(muitos.Result.Items()[i].AsRecord()->GetString("cep"), std::to_string(10000000 + i));
  }
  // In the second case the repeat is less direct: c1 is reached once from an item and once from a
  // cod_munic member inside c2. That member is inserted before "<cep>" by a replace that removes
  // zero characters. In the third case no element has the id c9.
  const std::pair<std::string, std::string> recusadas[] = {
      {Resposta("<item href=\"#c1\"/><item href=\"#c1\"/>", Elemento("c1", "80010000"), 2), "#c1 is referred to more than once"},
      {Resposta("<item href=\"#c1\"/><item href=\"#c2\"/>", Elemento("c1", "80010000") + Elemento("c2", "x").replace(
                    Elemento("c2", "x").find("<cep>"), 0, "<cod_munic href=\"#c1\"/>"), 2),
       "#c1 is referred to more than once"},
      {Resposta("<item href=\"#c9\"/>", Elemento("c1", "80010000"), 1), "Unresolved reference #c9"},
  };
  for (const auto& [texto, motivo] : recusadas) {
    try {
      ParseSoapResponse(*cep_->PortType(), "ConsultaCep", texto);
      // Reached only if the parser accepted the text, so a missing exception is reported as a
      // failure and the remaining cases still run.
      ADD_FAILURE() << motivo;
    } catch (const ESOAPError& e) {
      EXPECT_NE(e.Message.find(motivo), std::string::npos) << e.Message;
    }
  }

  // In-out parameters are sent and read back; out-only ones only read back.
  std::vector<TSoapValue> exec;
  // Only two arguments for three parameters: ErrorCount is out-only and gets no argument.
  exec.push_back(TSoapValue::String("prov"));
  exec.push_back(TSoapValue::Variant(int64_t{42}));
  const std::string rq = BuildSoapRequest(*cep_->PortType(), "AS_Execute", exec);
  // The operation's closing tag follows Params at once, which shows that nothing was sent for
  // ErrorCount. The 64-bit 42 is written as xsd:int.
  EXPECT_NE(rq.find("<Params xsi:type=\"xsd:int\">42</Params></ns1:AS_Execute>"), std::string::npos) << rq;
  const std::string execReply =
      "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<e:Body><r:AS_ExecuteResponse xmlns:r=\"urn:Teste-ICep\"><Params xsi:type=\"xsd:string\">novo</Params>"
      "<ErrorCount xsi:type=\"xsd:int\">3</ErrorCount></r:AS_ExecuteResponse></e:Body></e:Envelope>";
  TSoapReply x = ParseSoapResponse(*cep_->PortType(), "AS_Execute", execReply);
  // AS_Execute declares no result, so the kind is None, and the returned values are fetched by
  // parameter name through Out.
  EXPECT_EQ(x.Result.Kind(), TSoapKind::None);
  // Params went out as an integer and comes back as a string: the variant takes its type from the
  // xsi:type in the reply.
  EXPECT_EQ(std::get<std::string>(x.Out("Params")->AsVariant()), "novo");
  EXPECT_EQ(x.Out("ErrorCount")->AsInt32(), 3);

  // Replies that are not SOAP envelopes are refused; document types are never expanded.
  for (const char* bad : {"<x/>", "not xml",
                          "<!DOCTYPE e [<!ENTITY a \"b\">]><e:Envelope "
                          "xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body/></e:Envelope>"})
    EXPECT_THROW(ParseSoapResponse(*cep_->PortType(), "ConsultaCep", bad), ESOAPError) << bad;
}

TEST(ContractTableFaults, NameTheLineAndTheFault) {
  // The message is a fragment to look for, not the full text, so a case can pin the line number,
  // the wording or both.
  struct TCase {
    const char* table;
    const char* message;
  };
  const TCase cases[] = {
      {"record A\n", "must begin with \"contract\""},
      {"contract X\nrecord A\n", "line 2: no namespace"},
      {"contract X\nin urn:x\nrecord A\n  m Foo\n", "line 4: unknown type \"Foo\""},
      {"contract X\nin urn:x\nrecord A\nrecord A\n", "line 4: type \"A\" declared twice"},
      {"contract X\nin urn:x\nrecord A\n  m int\n  m string\n", "line 5: member \"m\" declared twice"},
      {"contract X\nin urn:x\nrecord A\n  m int opcional\n", "unknown member flag \"opcional\""},
      {"contract X\nin urn:x\nenum E : A B A\n", "value \"A\" twice"},
      {"contract X\nop Fazer\n", "operation before the port type"},
      {"contract X\nin nada\n", "unknown namespace \"nada\""},
      {"contract X\nin urn:x\nlist L of M\nlist M of int\n", "a list of lists"},
      {"contract X\nelements auto\nin urn:x\nrecord A2\nrecord B2\n  a A\n", "is an element class"},
      {"contract X\nin urn:x\nrecord A\nelement B of A\n", "not a record declared with element=later"},
      {"contract X\nin urn:x\nrecord A element=later\n", "no element line for A"},
      {"contract X\nin urn:x\nrecord A\n  m int unbounded\n", "unbounded member"},
      {"contract X\n  solto\n", "line 2: indented line"},
      {"contract X\nporttype I {G} ns=urn:x\n", "needs ns= and action="},
  };
  for (const auto& c : cases) {
    try {
      // Parsing alone must find these faults; Initialize is not called, so these tables are not
      // registered by the test.
      TContract::Parse(c.table);
      ADD_FAILURE() << "accepted: " << c.table;
    } catch (const ESOAPError& e) {
      EXPECT_NE(e.Message.find(c.message), std::string::npos) << e.Message;
    }
  }
}
