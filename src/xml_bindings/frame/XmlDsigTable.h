#pragma once
// The XML-DSig signature types every layout binds below its "Signature" members, declared once.
// Members in schema order, attributes first, as in any layout table (BindingFrame.h tells how).
//
// A layout puts the whole group into its class list, where the signature types stand in its
// order:
//
//     XMLDSIG_CLASSES(NODE, COLLECTION, XMLDSIG_TransformsType, XMLDSIG_TransformType)
//
// The two transform types are passed in because their item operations follow the layout's own
// naming rule: the layouts that name item reads after the item ("Get_Transform", "Get_XPath")
// keep their own tables for these two and pass them instead.

#define XMLDSIG_CLASSES(NODE, COLLECTION, TRANSFORMS, TRANSFORM)  \
    NODE(SignatureType, XMLDSIG_SignatureType)                    \
    NODE(SignedInfoType, XMLDSIG_SignedInfoType)                  \
    NODE(CanonicalizationMethod, XMLDSIG_CanonicalizationMethod)  \
    NODE(SignatureMethod, XMLDSIG_SignatureMethod)                \
    NODE(ReferenceType, XMLDSIG_ReferenceType)                    \
    COLLECTION(TransformsType, TRANSFORMS)                        \
    COLLECTION(TransformType, TRANSFORM)                          \
    NODE(DigestMethod, XMLDSIG_DigestMethod)                      \
    NODE(SignatureValueType, XMLDSIG_SignatureValueType)          \
    NODE(KeyInfoType, XMLDSIG_KeyInfoType)                        \
    NODE(X509DataType, XMLDSIG_X509DataType)

#define XMLDSIG_SignatureType(M)                                   \
    M(ATTR, Id, "Id")                                              \
    M(GROUP, SignedInfo, "SignedInfo", SignedInfoType)             \
    M(GROUP, SignatureValue, "SignatureValue", SignatureValueType) \
    M(GROUP, KeyInfo, "KeyInfo", KeyInfoType)

#define XMLDSIG_SignedInfoType(M)                                                      \
    M(ATTR, Id, "Id")                                                                  \
    M(GROUP, CanonicalizationMethod, "CanonicalizationMethod", CanonicalizationMethod) \
    M(GROUP, SignatureMethod, "SignatureMethod", SignatureMethod)                      \
    M(GROUP, Reference, "Reference", ReferenceType)

#define XMLDSIG_CanonicalizationMethod(M) \
    M(ATTR, Algorithm, "Algorithm")

#define XMLDSIG_SignatureMethod(M)  \
    M(ATTR, Algorithm, "Algorithm")

#define XMLDSIG_ReferenceType(M)                         \
    M(ATTR, Id, "Id")                                    \
    M(ATTR, URI, "URI")                                  \
    M(ATTR, Type, "Type")                                \
    M(GROUP, Transforms, "Transforms", TransformsType)   \
    M(GROUP, DigestMethod, "DigestMethod", DigestMethod) \
    M(LEAF, DigestValue, "DigestValue")

// Item reads named "Get_Item".
#define XMLDSIG_TransformsType(M)              \
    M(ITEMS, Item, "Transform", TransformType)

#define XMLDSIG_TransformType(M)    \
    M(ATTR, Algorithm, "Algorithm") \
    M(TEXTITEMS, Item, "XPath")

#define XMLDSIG_DigestMethod(M)     \
    M(ATTR, Algorithm, "Algorithm")

// The signature itself is the element's text.
#define XMLDSIG_SignatureValueType(M) \
    M(ATTR, Id, "Id")

#define XMLDSIG_KeyInfoType(M)                   \
    M(ATTR, Id, "Id")                            \
    M(GROUP, X509Data, "X509Data", X509DataType)

#define XMLDSIG_X509DataType(M)                 \
    M(LEAF, X509Certificate, "X509Certificate")
