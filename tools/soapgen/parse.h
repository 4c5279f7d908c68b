#pragma once
// Reading schema files into the model.
//
// A schema file, line by line ('#' starts a comment; a line ending in '\\' goes on in the next;
// property, member and operation lines are indented):
//
//   group <Name>                         the catalogue group of this file (first directive)
//   namespace <CLR namespace> [arrays|message]
//                                        namespace of what follows; "arrays" and "message" mark
//                                        the serialization-arrays and message namespaces
//   namespace <unit> service|safetrace|pamcard|ravex
//                                        types of a unit in the namespace of that role (the
//                                        platform's default service namespace, a partner's)
//   namespace <unit> uri <URI>           types of a unit in the namespace <URI>
//   values required                      from here to the end of the file: string, record and
//                                        array properties are optional, the others required
//                                        (always written, no Specified flag) and an xml property
//                                        a counted reference (flag 128)
//   enum <Name> by <contracts> [qualified]
//       <member> <member> ...            members in ordinal order, as they travel
//   array <Name> [xml <XML name>] of <type> by <contracts>
//   record <Name> [xml <XML name>] by <contracts> [element]
//       <Property> <type> [nillable] [secret] [required] [unbounded] [unqualified] [noitemname]
//                  [flags=<n>]
//   record <Name> = <Shape> <type> by <contracts>
//   string <Name> by <contracts>         a named string type: its own XML type, a text value
//   shape <Shape> <Param>                properties of a generic envelope, <Param> standing for
//       <Property> <type or Param>       the type argument
//   element <Record>                     the element class of a record of this file registers
//                                        here, not beside its data class
//
//   interface <Name> unit <Unit> guid <GUID>
//       <operation> [[var|out] <param>:<type> ...] [-> [element] <result type>]
//                                        an invokable interface, its operations in order
//
// Types register in file order: a record as its data class, then the item name of each array
// property (but those marked noitemname), then its element class. Records have an element class
// beside their data class in the transport platform's namespaces (the first three forms), elsewhere
// only when their line says "element". A type's <Name> is its C++ name and, unless "xml" gives
// another, its XML name. Outside the family a type registers under its XML name; one whose "xml"
// sets its XML name apart, and a data class with an element class, register under their
// namespace and name joined with a point, the XML name as external name.
// <contracts> is a list of the contracts the folder names. A <type> is a builtin (string,
// widestring, int, long, short, unsignedByte, boolean, double, dateTime, decimal, anyType, xml),
// "array <item>", or a type of the model by its name where no other namespace has that name,
// else by its namespace and name joined with a point. Properties are written in wire order.

#include "model.h"

namespace soapgen {

// Adds the types of one schema file to the model. `contracts` are the names a type may list
// after "by"; each stands for the bit of its position in the list. A file of another folder
// (`usedFrom`: that folder's include prefix) gives types to name; its contracts are that folder's.
void parseSchema(Model& model, const fs::path& path, const std::vector<std::string>& contracts,
                 const std::string& usedFrom = {});

}  // namespace soapgen
