#pragma once
// The layout table of the processed NF-e, layout 4.00 (root "nfeProc"): every complex type with
// its members in schema order, attributes first. Expanded by src/xml_bindings/frame.

#define NFE400_CLASSES(NODE, COLLECTION, LIST, TEXTLIST) \
    NODE(TNfeProc, NFE400_TNfeProc)                      \
    NODE(TNFe, NFE400_TNFe)                              \
    NODE(InfNFe, NFE400_InfNFe)                          \
    NODE(Ide, NFE400_Ide)                                \
    LIST(NFrefList, NFref)                               \
    NODE(NFref, NFE400_NFref)                            \
    NODE(RefNF, NFE400_RefNF)                            \
    NODE(RefNFP, NFE400_RefNFP)                          \
    NODE(RefECF, NFE400_RefECF)                          \
    NODE(Emit, NFE400_Emit)                              \
    NODE(Dest, NFE400_Dest)                              \
    LIST(DetList, Det)                                   \
    NODE(Det, NFE400_Det)                                \
    NODE(Prod, NFE400_Prod)                              \
    TEXTLIST(NVEList)                                    \
    NODE(InfNFeSupl, NFE400_InfNFeSupl)                  \
    NODE(SignatureType, NFE400_SignatureType)            \
    NODE(SignatureValueType, NFE400_SignatureValueType)  \
    NODE(TProtNFe, NFE400_TProtNFe)                      \
    NODE(InfProt, NFE400_InfProt)

#define NFE400_TNfeProc(M)                 \
    M(ATTR, Versao, "versao")              \
    M(GROUP, NFe, "NFe", TNFe)             \
    M(GROUP, ProtNFe, "protNFe", TProtNFe)

#define NFE400_TNFe(M)                                \
    M(GROUP, InfNFe, "infNFe", InfNFe)                \
    M(GROUP, InfNFeSupl, "infNFeSupl", InfNFeSupl)    \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

#define NFE400_InfNFe(M)             \
    M(ATTR, Versao, "versao")        \
    M(ATTR, Id, "Id")                \
    M(GROUP, Ide, "ide", Ide)        \
    M(GROUP, Emit, "emit", Emit)     \
    M(GROUP, Dest, "dest", Dest)     \
    M(LIST, Det, "det", DetList, Det)

#define NFE400_Ide(M)                        \
    M(LEAF, CUF, "cUF")                      \
    M(LEAF, CNF, "cNF")                      \
    M(LEAF, NatOp, "natOp")                  \
    M(LIST, NFref, "NFref", NFrefList, NFref)

#define NFE400_NFref(M)                   \
    M(LEAF, RefNFe, "refNFe")             \
    M(GROUP, RefNF, "refNF", RefNF)       \
    M(GROUP, RefNFP, "refNFP", RefNFP)    \
    M(LEAF, RefCTe, "refCTe")             \
    M(GROUP, RefECF, "refECF", RefECF)

#define NFE400_RefNF(M)        \
    M(LEAF, CUF, "cUF")        \
    M(LEAF, AAMM, "AAMM")      \
    M(LEAF, CNPJ, "CNPJ")      \
    M(LEAF, Mod, "mod")        \
    M(LEAF, Serie, "serie")    \
    M(LEAF, NNF, "nNF")

#define NFE400_RefNFP(M)       \
    M(LEAF, CUF, "cUF")        \
    M(LEAF, AAMM, "AAMM")      \
    M(LEAF, CNPJ, "CNPJ")      \
    M(LEAF, CPF, "CPF")        \
    M(LEAF, IE, "IE")          \
    M(LEAF, Mod, "mod")        \
    M(LEAF, Serie, "serie")    \
    M(LEAF, NNF, "nNF")

#define NFE400_RefECF(M)       \
    M(LEAF, Mod, "mod")        \
    M(LEAF, NECF, "nECF")      \
    M(LEAF, NCOO, "nCOO")

#define NFE400_Emit(M)         \
    M(LEAF, CNPJ, "CNPJ")      \
    M(LEAF, CPF, "CPF")        \
    M(LEAF, XNome, "xNome")

#define NFE400_Dest(M)         \
    M(LEAF, CNPJ, "CNPJ")      \
    M(LEAF, CPF, "CPF")        \
    M(LEAF, XNome, "xNome")

#define NFE400_Det(M)                 \
    M(ATTR, NItem, "nItem")           \
    M(GROUP, Prod, "prod", Prod)      \
    M(LEAF, InfAdProd, "infAdProd")

#define NFE400_Prod(M)                    \
    M(LEAF, CProd, "cProd")               \
    M(LEAF, CEAN, "cEAN")                 \
    M(LEAF, XProd, "xProd")               \
    M(LEAF, NCM, "NCM")                   \
    M(TEXTLIST, NVE, "NVE", NVEList)      \
    M(LEAF, CFOP, "CFOP")

#define NFE400_InfNFeSupl(M)       \
    M(LEAF, QrCode, "qrCode")      \
    M(LEAF, UrlChave, "urlChave")

#define NFE400_SignatureType(M)                                   \
    M(ATTR, Id, "Id")                                             \
    M(GROUP, SignatureValue, "SignatureValue", SignatureValueType)

#define NFE400_SignatureValueType(M) M(ATTR, Id, "Id")

#define NFE400_TProtNFe(M)                      \
    M(ATTR, Versao, "versao")                   \
    M(GROUP, InfProt, "infProt", InfProt)       \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

#define NFE400_InfProt(M)              \
    M(ATTR, Id, "Id")                  \
    M(LEAF, TpAmb, "tpAmb")            \
    M(LEAF, VerAplic, "verAplic")      \
    M(LEAF, ChNFe, "chNFe")            \
    M(LEAF, DhRecbto, "dhRecbto")      \
    M(LEAF, NProt, "nProt")            \
    M(LEAF, DigVal, "digVal")          \
    M(LEAF, CStat, "cStat")            \
    M(LEAF, XMotivo, "xMotivo")
