// The invoice contract INFe: what it registers, the requests it writes and the replies it reads,
// and how its entries sit beside the other contracts' in the shared registries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "platform/net/SoapEnvelope.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/soap_contracts/WSCTe.h"
#include "src/soap_contracts/WSCargas.h"
#include "src/soap_contracts/WSMDFe.h"
#include "src/soap_contracts/WSNFe.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using namespace contract_test;

using NFeContract = TContractTest<WSNFe>;

// Wraps the texts in the order given. The result serves both as the items of a list member and as
// the leading arguments of a call.
std::vector<TSoapValue> Texts(std::initializer_list<const char*> texts) {
  std::vector<TSoapValue> v;
  for (const char* t : texts) v.push_back(TSoapValue::String(t));
  return v;
}

}  // namespace

// ---------------------------------------------------------------- what is registered

TEST_F(NFeContract, DeclaresAndRegistersTheStatedNumberOfTypes) {
  // The declared counts add up to the registered ones: 87 records + 87 element classes + 30 lists
  // + 50 enumerations + 0 texts = 254 entries, and 82 parameter entries = 48 inputs + 34 results.
  const auto& n = C().Counts();
  EXPECT_EQ(n.Records, 87);
  EXPECT_EQ(n.ElementClasses, 87);
  EXPECT_EQ(n.Lists, 30);
  EXPECT_EQ(n.Enums, 50);
  EXPECT_EQ(n.Texts, 0);
  EXPECT_EQ(n.ItemNames, 32);
  EXPECT_EQ(n.Operations, 34);
  EXPECT_EQ(n.ParamEntries, 82);

  const auto entries = RemClassRegistry().Entries("WSNFe");
  // Asserted because the first and last entries are read further down.
  ASSERT_EQ(entries.size(), 254u);
  int classes = 0;
  size_t itemNames = 0;
  std::set<std::string> renamedElements;
  std::map<std::string, int> enumsPerNs;
  for (const auto* e : entries) {
    itemNames += e->PropNames.size();
    if (e->IsClass) {
      ++classes;
      // Only element classes, those with a Base, are collected; a record class is expected to have
      // an external name, as its class name often carries a digit that the XML name lacks.
      if (static_cast<const TRecordType*>(e->Info)->Base && !e->ExtName.empty()) renamedElements.insert(e->Name);
    } else if (e->Info->Kind == TTypeKind::Enum) {
      // Cuts off the common prefix to keep the table below short. This relies on each
      // enumeration's namespace starting with kDc; substr would throw on a shorter one.
      ++enumsPerNs[e->URI.substr(kDc.size())];
    }
  }
  EXPECT_EQ(classes, 174);
  EXPECT_EQ(itemNames, 32u);
  EXPECT_EQ(renamedElements, (std::set<std::string>{"NotaFiscal2", "Empresa2"}));
  // The groups add up to the declared number of enumerations: 9 + 40 + 1 = 50.
  EXPECT_EQ(enumsPerNs, (std::map<std::string, int>{{"Dominio.Enumeradores", 9},
                                                    {"Dominio.ObjetosDeValor.Embarcador.Enumeradores", 40},
                                                    {"Dominio.ObjetosDeValor.Enumerador", 1}}));
  // The first and the last registrations, an element class registered late, and the cut
  // between two steps falling between a record class and its element class.
  EXPECT_EQ(entries.front()->Name, "ArrayOfNotaFiscal");
  EXPECT_EQ(entries.back()->Name, "Viagem");
  // Gives the place in the order of registration, or -1 for a name the module lacks. A missing
  // name cannot satisfy the "+ 1" checks by accident: -1 + 1 is 0, and that place belongs to
  // ArrayOfNotaFiscal.
  auto pos = [&](const std::string& name) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i]->Name == name) return static_cast<int>(i);
    return -1;
  };
  // The usual pattern: a record class, directly followed by its element class, and then the next
  // record class.
  EXPECT_EQ(pos("CanhotoNotaFiscal"), pos("CanhotoNotaFiscal2") + 1);
  EXPECT_EQ(pos("NotaFiscalContabilizacao2"), pos("CanhotoNotaFiscal") + 1);
  // Here the pair is split: MotoristaContato stands between the record class ModeloVeicular2 and
  // its element class ModeloVeicular.
  EXPECT_GT(pos("MotoristaContato"), pos("ModeloVeicular2"));
  EXPECT_EQ(pos("ModeloVeicular"), pos("MotoristaContato") + 1);
}

TEST_F(NFeContract, RegistersThePortTypeWithItsOperationsAndParameters) {
  const auto* e = InvRegistry().FindInterface("INFe");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{962A44B6-80C1-3A54-84D7-09A893F36BCC}");
  EXPECT_EQ(e->Module, "WSNFe");
  EXPECT_EQ(e->Namespace, kTns);
  EXPECT_EQ(e->WSDLEncoding, "utf-8");
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
  // Unlike the invoice-data service, this one puts the port type between the namespace and the
  // operation.
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(INFe(), "BuscarCanhoto"), "http://tempuri.org/INFe/BuscarCanhoto");
  ASSERT_EQ(INFe().Methods.size(), 34u);
  // First and last operation fix the ends of the declared order.
  EXPECT_EQ(INFe().Methods.front().Name, "BuscarNotasFiscaisVinculadas");
  EXPECT_EQ(INFe().Methods.back().Name, "VincularNotaFiscal");
  ASSERT_EQ(e->Methods.size(), 34u);

  int params = 0, streams = 0, emptyAttr = 0;
  std::map<std::string, int> results;
  for (const auto& m : e->Methods) {
    EXPECT_EQ(m.Options, 5u);
    EXPECT_EQ(m.ReturnAttrText, "[ReturnName=\"" + m.InternalName + "Result\"]");
    // Asserted, because back() on an empty list is undefined and the loop bound below assumes at
    // least the result entry.
    ASSERT_FALSE(m.Params.empty());
    EXPECT_EQ(m.Params.back().InternalName, m.InternalName + "Result");
    // Each result is an envelope record from one namespace, so the attribute text is the same for
    // each operation.
    EXPECT_EQ(m.Params.back().AttrText, "[Namespace=\"" + kDc + "VIZ.WebService\"]");
    EXPECT_EQ(m.Params.back().Options, 4u);
    for (size_t i = 0; i + 1 < m.Params.size(); ++i) {
      ++params;
      const auto& p = m.Params[i];
      // In this contract an input with Options 0 is a file, and each one must carry the message
      // namespace. That differs from the MDF-e contract, where enumerations have Options 0 as
      // well.
      if (p.Options == 0) {
        ++streams;
        EXPECT_EQ(p.AttrText, "[Namespace=\"http://schemas.microsoft.com/Message\"]") << m.InternalName;
      }
      emptyAttr += p.AttrText.empty();
    }
    // Tallies the operations by the class name of their result, found through the contract's
    // description.
    ++results[INFe().FindMethod(m.InternalName)->Result->Name];
  }
  EXPECT_EQ(params, 48);
  EXPECT_EQ(streams, 4);
  EXPECT_EQ(emptyAttr, 21);  // twenty texts and the nillable date-time
  // Tested before operator[] could add a missing name. The four types below cover 20 + 4 + 2 + 2 =
  // 28 of the 34 operations, so the remaining six types serve one operation each.
  EXPECT_EQ(results.size(), 10u);
  EXPECT_EQ(results["RetornoOfboolean2"], 20);
  EXPECT_EQ(results["RetornoOfstring2"], 4);
  EXPECT_EQ(results["RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"], 2);
  EXPECT_EQ(results["RetornoOfCanhotoNotaFiscal6G1AQy_Sx2"], 2);

  struct TCase {
    const char* op;
    const char* entries;  // the registered parameters, the result left out
  };
  // Parameters without an entry are the point of this table. EnviarImagemCanhoto takes ten
  // arguments, but its four integers usuario, canhoto, numeroNota and serieNota are not
  // registered, which leaves six names. An empty string stands for an operation with no registered
  // inputs.
  const TCase cases[] = {
      {"EnviarImagemCanhoto", "latitude longitude tokenImagem dataEntregaNotaCliente chaveNFe cnpjCpfEmissor"},
      {"EnvioNFeColeta", "numeroOS numeroContainer listaLacres listaChaves"},
      {"IntegrarNotasFiscaisComAverbacaoeValePedagio", "protocolo TokensXMLNotasFiscais Averbacao ValePedagio"},
      {"InformarCancelamentoNotaFiscal", ""},
      {"EnviarXMLNotaFiscal", "arquivo"},
  };
  for (const auto& c : cases) {
    const auto* m = InvRegistry().FindMethodEntry(INFe(), c.op);
    // Asserted, since the entry is dereferenced next.
    ASSERT_NE(m, nullptr) << c.op;
    std::vector<std::string> got;
    for (size_t i = 0; i + 1 < m->Params.size(); ++i) got.push_back(m->Params[i].InternalName);
    EXPECT_EQ(got, Words(c.entries)) << c.op;
  }
  auto attr = [](const char* op, const char* p) { return InvRegistry().GetParamInfo(INFe(), op, p); };
  // A list parameter states the namespace of its items and their element name; a single record, as
  // ValePedagio below, states only a namespace.
  EXPECT_EQ(attr("EnvioNFeColeta", "listaChaves").AttrText,
            "[Namespace=\"" + kArrays + "\", ArrayItemName=\"string\"]");
  EXPECT_EQ(attr("IntegrarNotasFiscais", "TokensXMLNotasFiscais").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.NFe\", ArrayItemName=\"TokenNF\"]");
  EXPECT_EQ(attr("IntegrarNotasFiscais", "TokensXMLNotasFiscais").Options, 4u);
  EXPECT_EQ(attr("IntegrarNotasFiscaisComAverbacaoeValePedagio", "ValePedagio").AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.MDFe\"]");
  // A nillable date-time does get an entry, though its attribute text is empty. The plain
  // dataEvento of the MDF-e contract gets none.
  EXPECT_EQ(attr("EnviarImagemCanhoto", "dataEntregaNotaCliente").Options, 4u);
  EXPECT_EQ(attr("EnviarImagemCanhoto", "dataEntregaNotaCliente").AttrText, "");
}

TEST_F(NFeContract, RecordsCarryTheStatedMembersAndFlags) {
  // Every member is optional; text, record and list members are nillable, value members only
  // where the service declares them nullable.
  const auto members = CheckRecordMembers("WSNFe");
  // The total depends on base records only; element classes repeat their record's members and are
  // skipped by the helper.
  EXPECT_EQ(members.count, 904);
  // Twenty-five names, keyed by class name. Note Empresa3.Ativo and
  // Empresa4.OptanteSimplesNacional, which are the other way round in the MDF-e contract.
  const auto stated = Words(
      "Pessoa2.ExigeAgendamento Pessoa2.GerarCIOT Pessoa2.IndicadorIE "
      "Pessoa2.NaoEObrigatorioInformarNfeNaColeta Pessoa2.NaoExigePreenchimentoDeChecklistEntrega "
      "Pessoa2.TipoFavorecidoCIOT Pessoa2.TipoPagamentoCIOT Empresa3.Ativo Empresa4.OptanteSimplesNacional "
      "ValePedagio2.TipoCompra ProdutoDivisaoCapacidade2.Coluna ProdutoDivisaoCapacidade2.Piso "
      "NotaFiscal4.ClassificacaoNFe Pedido2.ExecaoCap Pedido2.TipoServicoCarga Produto2.Imuno "
      "Veiculo2.PossuiTagValePedagio Veiculo2.TipoTagValePedagio DivisaoCapacidadeModeloVeicular2.Coluna "
      "DivisaoCapacidadeModeloVeicular2.Piso Motorista2.Ativo Motorista2.Escolaridade "
      "Motorista2.EstadoCivil Motorista2.OrgaoEmissorRG Porto2.DiasAntesDoPodParaEnvioDaDocumentacao");
  EXPECT_EQ(members.nillableValues, std::set<std::string>(stated.begin(), stated.end()));

  struct TCase {
    const char* record;
    std::map<std::string, int> kinds;
  };
  // The counts of a row add up to the size of the record: for NotaFiscal4, 41 + 29 + 2 + 1 + 4 +
  // 10 + 3 = 90 members. None of these records has a date-time member, so dates in them travel as
  // text.
  const TCase cases[] = {
      {"NotaFiscal4", {{"text", 41}, {"decimal", 29}, {"32-bit integer", 2}, {"boolean", 1},
                       {"enumeration", 4}, {"record", 10}, {"list of record", 3}}},
      {"Pedido2", {{"text", 20}, {"decimal", 7}, {"32-bit integer", 8}, {"boolean", 16},
                   {"enumeration", 7}, {"record", 25}, {"list of record", 4}, {"list of text", 1}}},
      {"Produto2", {{"text", 24}, {"decimal", 20}, {"32-bit integer", 7}, {"boolean", 3},
                    {"record", 5}, {"list of record", 4}}},
      {"Veiculo2", {{"text", 21}, {"decimal", 2}, {"32-bit integer", 10}, {"boolean", 3},
                    {"enumeration", 5}, {"record", 9}, {"list of record", 4}}},
      {"Motorista2", {{"text", 19}, {"32-bit integer", 1}, {"boolean", 1}, {"enumeration", 4},
                      {"record", 3}, {"list of record", 2}}},
  };
  // Whole maps are compared, so a kind that is absent from a row fails the test as well as a wrong
  // count.
  for (const auto& c : cases) EXPECT_EQ(Kinds(C().Record(c.record)), c.kinds) << c.record;

  // Member order is the names' code-point order; a few members that a case-blind order would move.
  const auto& nf = C().Record("NotaFiscal4");
  // Capitals sort before small letters by code point: "CF" precedes "Ca", and "ST" precedes "Se".
  // Ignoring case would reverse both pairs.
  EXPECT_LT(nf.IndexOf("CFOPPredominante"), nf.IndexOf("Canhoto"));
  EXPECT_LT(nf.IndexOf("ValorST"), nf.IndexOf("ValorSeguro"));
  // For the same reason a member that starts with a small letter ends up after those that start
  // with a capital.
  EXPECT_EQ(C().Record("Motorista2").Members().back().Name, "tipoMotorista");
  EXPECT_EQ(C().Record("Protocolos4").Members().back().Name, "protocoloIntegracaoPedido");
  EXPECT_EQ(C().Enum("TipoEmbarcacao").Values.size(), 56u);
  // Ordinals start at zero, so the last of the 56 values has ordinal 55.
  EXPECT_EQ(C().Enum("TipoEmbarcacao").Ordinal("Psv"), 55);
  // The name contains a non-ASCII letter, so this source and the contract's table must use the
  // same encoding for it to be found.
  EXPECT_EQ(C().Enum("TipoContaBanco").Ordinal("Poupança"), 2);
}

TEST_F(NFeContract, LookUpsFindTheClassesOfTheModuleRegisteredFirst) {
  auto& reg = RemClassRegistry();
  const std::string nfe = kDc + "Dominio.ObjetosDeValor.Embarcador.NFe";
  const std::string carga = kDc + "Dominio.ObjetosDeValor.WebService.Carga";
  // Two invoice records of one XML name, told apart by namespace.
  EXPECT_EQ(XmlNameOf(C().Record("NotaFiscal3")), "NotaFiscal");
  EXPECT_EQ(NamespaceOf(C().Record("NotaFiscal3")), carga);
  // NotaFiscal2 is the renamed element class from the first test, while NotaFiscal3 and
  // NotaFiscal4 are record classes; the digit in a class name says nothing about its XML name or
  // namespace.
  EXPECT_EQ(XmlNameOf(C().Record("NotaFiscal2")), "NotaFiscal");
  EXPECT_EQ(NamespaceOf(C().Record("NotaFiscal4")), nfe);
  EXPECT_EQ(XmlNameOf(C().List("ArrayOfNotaFiscal2")), "ArrayOfNotaFiscal");
  EXPECT_EQ(NamespaceOf(C().List("ArrayOfNotaFiscal2")), carga);
  // The cargo contract registered those pairs before, so a look-up by name finds its classes.
  EXPECT_EQ(reg.URIToInfo(carga, "Pedido"), &WSCargas().Record("Pedido7"));
  // This contract's Pedido2 has the same XML name as the cargo contract's Pedido7 but is hidden
  // from a look-up by name, so it has to be reached through C().
  EXPECT_EQ(XmlNameOf(C().Record("Pedido2")), "Pedido");
  EXPECT_EQ(reg.URIToInfo(nfe, "NotaFiscal")->Module, "WSCargas");
  // Pairs only this module registers answer with its record class, not the element class.
  EXPECT_EQ(reg.URIToInfo(nfe, "TokenNF"), &C().Record("TokenNF2"));
  EXPECT_EQ(reg.URIToInfo(kDc + "VIZ.WebService", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU"),
            &C().Record("RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"));
  // A truncated name finds nothing, even though a longer registered name begins with it.
  EXPECT_EQ(reg.URIToInfo(kDc + "VIZ.WebService", "PaginacaoOfNotaFiscal"), nullptr);
  // Item names of list members.
  const auto& p = C().Record("Produto2");
  // The element name of the items is free: it may repeat the member's name, as for Filiais, or
  // differ from it, as Lote does for ProdutoLotes.
  EXPECT_EQ(reg.GetExternalPropName(p, "Filiais"), "[ArrayItemName=\"Filiais\"]");
  EXPECT_EQ(reg.GetExternalPropName(p, "ProdutoLotes"), "[ArrayItemName=\"Lote\"]");
  EXPECT_EQ(reg.GetExternalPropName(C().Record("Pedido2"), "Produtos"), "[ArrayItemName=\"CargaPedidoProduto\"]");
  // Asks through the element class Pedido instead of the record class, so a member that comes from
  // the base must be found there as well. The answer is the bare name, without the brackets of the
  // attribute text.
  const auto& el = C().Record("Pedido");
  EXPECT_EQ(reg.ArrayItemName(el, el.Members()[el.IndexOf("CNPJsDestinatariosNaoAutorizados")]), "string");

  // A second initialization registers nothing.
  const size_t before = reg.Entries("WSNFe").size();
  // The registries are shared by the whole test program, so a repeated call that added entries
  // would upset the counts and positions the other tests expect. The matching finalize call keeps
  // the calls paired.
  WSNFe_Initialize();
  EXPECT_EQ(reg.Entries("WSNFe").size(), before);
  WSNFe_Finalize();
}

TEST_F(NFeContract, ModulesRegisterInTheLibrarysModuleOrder) {
  // Collapses runs of the same module into one name. A module whose entries are interleaved with
  // another's would show up twice and fail the comparison, so this checks that they are contiguous
  // as well as ordered.
  std::vector<std::string> order;
  for (const auto* e : InvRegistry().Interfaces())
    if (order.empty() || order.back() != e->Module) order.push_back(e->Module);
  // The order matters beyond this list: when several contracts register the same name and
  // namespace, the first module here supplies the class a look-up returns.
  EXPECT_EQ(order, Words("WS_CEP InvoiceCareServices1 WSCargas WSNFe WSCTe WSMDFe"));
  order.clear();
  // Types take their module from Info, where interfaces have it on the entry itself.
  for (const auto* e : RemClassRegistry().Entries())
    if (order.empty() || order.back() != e->Info->Module) order.push_back(e->Info->Module);
  EXPECT_EQ(order, Words("WS_CEP InvoiceCareServices1 WSCargas WSNFe WSCTe WSMDFe"));
  // A pair that the invoice, CT-e and MDF-e contracts register answers with the invoice one's
  // class; one that only the CT-e and MDF-e contracts register, with the CT-e one's.
  auto& reg = RemClassRegistry();
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.MDFe", "ValePedagio"), &C().Record("ValePedagio2"));
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores", "TipoDocumentoRetorno"),
            &WSCTe().Enum("TipoDocumentoRetorno"));
  // Sharing an XML name does not mean sharing an object: each contract keeps its own record class,
  // and the two must not be compared by address.
  EXPECT_EQ(XmlNameOf(WSMDFe().Record("ValePedagio2")), "ValePedagio");
  EXPECT_NE(&WSMDFe().Record("ValePedagio2"), &C().Record("ValePedagio2"));
}

// ---------------------------------------------------------------- requests

TEST_F(NFeContract, WritesRequestsWithOnlyTheMembersSet) {
  const std::string carga = kDc + "Dominio.ObjetosDeValor.WebService.Carga";
  const std::string nfe = kDc + "Dominio.ObjetosDeValor.Embarcador.NFe";
  {  // an order with a list of texts and a boolean set to false, and its invoice token
    // Set out of order on purpose where it matters: TipoNotaFiscalIntegrada is set after Token but
    // written before it, in the record's member order.
    auto pedido = C().New("Pedido2");
    pedido->SetBool("CargaRefrigeradaPrecisaEnergia", true);
    pedido->SetArray("CNPJsDestinatariosNaoAutorizados", Texts({"111", "222"}));
    // ExecaoCap is nillable, and a value of false has to be told apart from an unset member, so it
    // is written as false.
    pedido->SetBool("ExecaoCap", false);
    auto nota = C().New("NotaFiscal3");
    nota->SetInt("Numero", 0);
    std::vector<TSoapValue> notas;
    notas.push_back(TSoapValue::Record(std::move(nota)));
    pedido->SetArray("NotasFiscais", std::move(notas));
    auto token = C().New("TokenNF2");
    token->SetString("Token", "tk-1");
    token->SetEnum("TipoNotaFiscalIntegrada", "RemessaPallet");
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::Record(std::move(pedido)));
    a.push_back(TSoapValue::Record(std::move(token)));
    // The parameter elements Pedido and TokenXMLNotaFiscal belong to the service namespace ns1,
    // and their contents to the namespaces of the records. The token's namespace is first met in
    // the second argument and therefore gets the last prefix, ns4.
    EXPECT_EQ(BuildSoapRequest(INFe(), "IntegrarNotaFiscalPorPedido", a),
              Envelope(Ns(1, kTns) + Ns(2, carga) + Ns(3, kArrays) + Ns(4, nfe),
                       "<ns1:IntegrarNotaFiscalPorPedido><ns1:Pedido>"
                       "<ns2:CNPJsDestinatariosNaoAutorizados><ns3:string>111</ns3:string>"
                       "<ns3:string>222</ns3:string></ns2:CNPJsDestinatariosNaoAutorizados>"
                       "<ns2:CargaRefrigeradaPrecisaEnergia>true</ns2:CargaRefrigeradaPrecisaEnergia>"
                       "<ns2:ExecaoCap>false</ns2:ExecaoCap>"
                       "<ns2:NotasFiscais><ns2:NotaFiscal><ns2:Numero>0</ns2:Numero></ns2:NotaFiscal>"
                       "</ns2:NotasFiscais></ns1:Pedido>"
                       "<ns1:TokenXMLNotaFiscal><ns4:TipoNotaFiscalIntegrada>RemessaPallet"
                       "</ns4:TipoNotaFiscalIntegrada><ns4:Token>tk-1</ns4:Token></ns1:TokenXMLNotaFiscal>"
                       "</ns1:IntegrarNotaFiscalPorPedido>"));
  }
  {  // full invoices: member order, a list of products, a vehicle with a trailer, nil records
    auto nf = C().New("NotaFiscal4");
    // Setting a record to null differs from not setting it: the member counts as specified and is
    // written with xsi:nil, whereas an untouched one leaves no element.
    nf->SetRecord("Canhoto", nullptr);
    nf->SetString("CFOPPredominante", "5101");
    std::vector<TSoapValue> produtos;
    for (const char* code : {"P1", "P2"}) {
      auto p = C().New("Produto2");
      p->SetString("CodigoProduto", code);
      produtos.push_back(TSoapValue::Record(std::move(p)));
    }
    nf->SetArray("Produtos", std::move(produtos));
    auto v = C().New("Veiculo2");
    v->SetString("RNTC", "123");
    // A trailer is a Veiculo2 as well, so the record contains a list of its own type; the inner
    // vehicle is written with the same prefix as the outer one.
    auto reboque = C().New("Veiculo2");
    reboque->SetString("Placa", "ABC1D23");
    std::vector<TSoapValue> reboques;
    reboques.push_back(TSoapValue::Record(std::move(reboque)));
    v->SetArray("Reboques", std::move(reboques));
    nf->SetRecord("Veiculo", std::move(v));
    // The decimal is written in its shortest form: 1.50 becomes 1.5.
    nf->SetDecimal("ValorST", std::make_unique<TXSDecimal>("1.50"));
    std::vector<TSoapValue> notas;
    notas.push_back(TSoapValue::Record(std::move(nf)));
    std::vector<TSoapValue> a;
    // The argument is itself a list. The parameter's element wraps the items, which take the name
    // and namespace of the invoice record.
    a.push_back(TSoapValue::Array(std::move(notas)));
    a.push_back(TSoapValue::String("NC-7"));
    const std::string ped = kDc + "Dominio.ObjetosDeValor.Embarcador.Pedido";
    const std::string frota = kDc + "Dominio.ObjetosDeValor.Embarcador.Frota";
    // Produtos is written before Veiculo, so the order namespace gets ns3 and the fleet namespace
    // ns4, whatever the order of the setters.
    EXPECT_EQ(BuildSoapRequest(INFe(), "InformarNotasFiscaisPorNumeroControle", a),
              Envelope(Ns(1, kTns) + Ns(2, nfe) + Ns(3, ped) + Ns(4, frota),
                       "<ns1:InformarNotasFiscaisPorNumeroControle><ns1:notasFiscais><ns2:NotaFiscal>"
                       "<ns2:CFOPPredominante>5101</ns2:CFOPPredominante><ns2:Canhoto xsi:nil=\"true\"/>"
                       "<ns2:Produtos><ns3:Produto><ns3:CodigoProduto>P1</ns3:CodigoProduto></ns3:Produto>"
                       "<ns3:Produto><ns3:CodigoProduto>P2</ns3:CodigoProduto></ns3:Produto></ns2:Produtos>"
                       "<ns2:ValorST>1.5</ns2:ValorST>"
                       "<ns2:Veiculo><ns4:RNTC>123</ns4:RNTC><ns4:Reboques><ns4:Veiculo>"
                       "<ns4:Placa>ABC1D23</ns4:Placa></ns4:Veiculo></ns4:Reboques></ns2:Veiculo>"
                       "</ns2:NotaFiscal></ns1:notasFiscais><ns1:NumeroControle>NC-7</ns1:NumeroControle>"
                       "</ns1:InformarNotasFiscaisPorNumeroControle>"));
  }
  {  // an absent nillable date-time travels as nil; integers always go
    std::vector<TSoapValue> a = Texts({"-23.5", "-46.6"});
    a.push_back(TSoapValue::Int32(3));
    a.push_back(TSoapValue::Int32(0));
    a.push_back(TSoapValue::String("img"));
    // A null pointer stands for the absent date. An argument keeps its place in the list, so it
    // cannot simply be dropped; compare the empty text that follows, which gives an empty element
    // without nil.
    a.push_back(TSoapValue::DateTime(nullptr));
    a.push_back(TSoapValue::String(""));
    a.push_back(TSoapValue::Int32(15));
    a.push_back(TSoapValue::Int32(1));
    a.push_back(TSoapValue::String("00"));
    // Only simple values are passed, so no prefix beyond ns1 is declared; xsi comes from the
    // envelope itself.
    EXPECT_EQ(BuildSoapRequest(INFe(), "EnviarImagemCanhoto", a),
              Envelope(Ns(1, kTns),
                       "<ns1:EnviarImagemCanhoto><ns1:latitude>-23.5</ns1:latitude>"
                       "<ns1:longitude>-46.6</ns1:longitude><ns1:usuario>3</ns1:usuario>"
                       "<ns1:canhoto>0</ns1:canhoto><ns1:tokenImagem>img</ns1:tokenImagem>"
                       "<ns1:dataEntregaNotaCliente xsi:nil=\"true\"/><ns1:chaveNFe/>"
                       "<ns1:numeroNota>15</ns1:numeroNota><ns1:serieNota>1</ns1:serieNota>"
                       "<ns1:cnpjCpfEmissor>00</ns1:cnpjCpfEmissor></ns1:EnviarImagemCanhoto>"));
  }
  {  // a file goes as base64 text
    std::vector<TSoapValue> a;
    // Six bytes make two groups of three, so the base64 text has 2 * 4 = 8 characters and no
    // padding.
    a.push_back(TSoapValue::Binary("<NFe/>"));
    EXPECT_EQ(BuildSoapRequest(INFe(), "EnviarArquivoXMLNFe", a),
              Envelope(Ns(1, kTns), "<ns1:EnviarArquivoXMLNFe><ns1:arquivo>PE5GZS8+</ns1:arquivo>"
                                    "</ns1:EnviarArquivoXMLNFe>"));
  }
}

// ---------------------------------------------------------------- replies

TEST_F(NFeContract, ReadsAReplyIntoRecords) {
  const std::string nfe = kDc + "Dominio.ObjetosDeValor.Embarcador.NFe";
  const std::string frota = kDc + "Dominio.ObjetosDeValor.Embarcador.Frota";
  // Mixes the awkward cases in one reply: a date field holding other text, an element that matches
  // no member, nested lists of vehicles and a nil item at the end of the list.
  const std::string reply = Reply(
      "BuscarNotasFiscaisVinculadas",
      "<a:CodigoMensagem>0</a:CodigoMensagem><a:DataRetorno>não é data</a:DataRetorno>"
      "<a:Objeto><a:Itens xmlns:b=\"" + nfe + "\">"
      "<b:NotaFiscal><b:Chave>3524</b:Chave><b:DataHoraCriacaoEmbarcador>x</b:DataHoraCriacaoEmbarcador>"
      "<b:ModalidadeFrete>A_Pagar</b:ModalidadeFrete><b:Numero>77</b:Numero>"
      "<b:Veiculo xmlns:c=\"" + frota + "\"><c:Placa>AAA0A00</c:Placa><c:Reboques>"
      "<c:Veiculo><c:Placa>BBB1B11</c:Placa></c:Veiculo><c:Veiculo><c:Tara>900</c:Tara></c:Veiculo>"
      "</c:Reboques></b:Veiculo>"
      "<b:Volumes><b:Volume><b:PesoBruto>10.5</b:PesoBruto><b:Quantidade>2</b:Quantidade></b:Volume></b:Volumes>"
      "</b:NotaFiscal><b:NotaFiscal i:nil=\"true\"/></a:Itens>"
      "<a:NumeroTotalDeRegistro>31</a:NumeroTotalDeRegistro></a:Objeto>"
      "<a:Status>true</a:Status>");
  TSoapReply r = ParseSoapResponse(INFe(), "BuscarNotasFiscaisVinculadas", reply);
  TRemotable* env = r.Result.AsRecord();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(&env->Type(), &C().Record("RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"));
  // DataRetorno is a text member, so content that is no date is kept as received, accents
  // included, and does not make the parse fail.
  EXPECT_EQ(env->GetString("DataRetorno"), "não é data");
  // A zero that was sent counts as specified; only the missing element leaves its member
  // unspecified.
  EXPECT_TRUE(env->IsSpecified("CodigoMensagem"));
  EXPECT_FALSE(env->IsSpecified("Mensagem"));
  TRemotable* page = env->GetRecord("Objeto");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetInt("NumeroTotalDeRegistro"), 31);
  const auto& itens = page->GetArray("Itens");
  // The nil invoice still takes a place in the list, so the size is two and the second item is a
  // null record. Code that walks the list has to test each item.
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[1].AsRecord(), nullptr);
  TRemotable* nf = itens[0].AsRecord();
  // The class follows the declared item type of the list, not the element name: NotaFiscal3 has
  // the same XML name but another namespace.
  EXPECT_EQ(&nf->Type(), &C().Record("NotaFiscal4"));
  EXPECT_EQ(nf->GetString("Chave"), "3524");
  EXPECT_EQ(nf->GetEnum("ModalidadeFrete"), "A_Pagar");
  // Numero comes after the element that matches no member, so reading it shows that such an
  // element is skipped and the rest of the record is still filled.
  EXPECT_EQ(nf->GetInt("Numero"), 77);
  EXPECT_FALSE(nf->IsSpecified("DataHoraCriacaoEmbrcador"));  // the element's name has "Embarcador"
  TRemotable* v = nf->GetRecord("Veiculo");
  ASSERT_EQ(v->GetArray("Reboques").size(), 2u);
  // The second trailer has only a weight, which shows that its members are independent of the
  // first trailer's and of the vehicle that holds them.
  TRemotable* trailer = v->GetArray("Reboques")[1].AsRecord();
  EXPECT_EQ(&trailer->Type(), &C().Record("Veiculo2"));
  EXPECT_EQ(trailer->GetInt("Tara"), 900);
  EXPECT_FALSE(trailer->IsSpecified("Reboques"));
  TRemotable* vol = nf->GetArray("Volumes")[0].AsRecord();
  // The decimal is checked by its text, which avoids comparing a rounded floating-point value.
  EXPECT_EQ(vol->GetDecimal("PesoBruto")->DecimalString(), "10.5");
  EXPECT_EQ(vol->GetInt("Quantidade"), 2);

  // An enumeration payload, and an envelope holding only its status.
  TSoapReply c = ParseSoapResponse(
      INFe(), "SolicitarCancelamentoDoPedido",
      Reply("SolicitarCancelamentoDoPedido", "<a:Objeto>CancelamentoRejeitado</a:Objeto><a:Status>false</a:Status>"));
  // The payload is read by its value name, just as requests set an enumeration by name.
  EXPECT_EQ(c.Result.AsRecord()->GetEnum("Objeto"), "CancelamentoRejeitado");
  TSoapReply s = ParseSoapResponse(INFe(), "EnviarXMLNotaFiscal",
                                   Reply("EnviarXMLNotaFiscal", "<a:Status>true</a:Status>"));
  TRemotable* only = s.Result.AsRecord();
  EXPECT_TRUE(only->IsSpecified("Status"));
  for (const char* m : {"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto"}) EXPECT_FALSE(only->IsSpecified(m)) << m;
  // Reading an unspecified text gives an empty string, so only IsSpecified can tell a missing
  // payload from an empty one.
  EXPECT_EQ(only->GetString("Objeto"), "");
}
