#include "schemadecl.h"

const QList<SchemaGroup>& SchemaGroups() {
    static const QList<SchemaGroup> groups{
        DeclareCatalogTables,
        DeclareSystemTables,
    };
    return groups;
}
