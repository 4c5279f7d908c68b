/*
 * Registers the transaction port, then describes its one method down to the argument and the
 * result, and last registers the types. The method and parameter entries are tied to the port by
 * descriptor and method name, so the same `execute` string serves all three.
 */
#include "soap/pamcard/WS_PamCard.h"

#include "soap/common/modelo_comum.h"
#include "soap/pamcard/gerado/descritores.h"

#include "platform/soap/attribute_text.h"

void RegistraWS_PamCard(const RegistrosSoap& r) {
    using namespace platform::soap;
    const auto& transacional = descritores::WS_PamCard_WSTransacional;
    const QString execute = QStringLiteral("execute");
    r.interfaces.RegisterInterface(transacional, r.namespaces.pamCard(), QString());
    r.interfaces.RegisterDefaultSOAPAction(transacional, QString());
    r.interfaces.RegisterInvokeOptions(transacional, ioDocument);
    // ReturnName carries the same name, return, under which the result has its own parameter entry
    // below; change the two together.
    r.interfaces.RegisterMethodInfo(transacional, execute, QString(),
                                    attributeText({{QStringLiteral("ReturnName"), QStringLiteral("return")}}),
                                    flags::Optional | flags::Unqualified);
    r.interfaces.RegisterParamInfo(transacional, execute, QStringLiteral("arg0"), QString(), QString(),
                                   flags::Unqualified);
    // The attribute text gives the array items of the result the name fields.
    r.interfaces.RegisterParamInfo(transacional, execute, QStringLiteral("return"), QString(),
                                   arrayItemNameAttribute(QStringLiteral("fields")), flags::Unqualified);
    RegistraTiposCatalogo(gruposWS_PamCard(), 1, r.tipos, r.namespaces);
}
