#pragma once
// The class menu of the goods window and its forms changes the stored tree through the goods
// master data's rules.
#include "classtree.h"

GoodsClassEditing GoodsClassEditingRules();
