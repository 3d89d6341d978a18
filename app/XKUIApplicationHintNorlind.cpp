/*
 * Registers one object under thirteen ids; 1002 goes in first, before the loop's twelve.
 */
#include "XKUIApplicationHintNorlind.h"

#include <initializer_list>

XKUIApplicationHintNorlind::XKUIApplicationHintNorlind() : XKUIApplicationHint(1002)
{
    for (int id : {1001, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015})
        registerAlsoUnder(id);
}
