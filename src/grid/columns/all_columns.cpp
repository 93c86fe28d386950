/*
 * Runs the register function of each column group, so that a layout can build its columns by class
 * name. A new group needs both its header and a call here; without the call its classes stay
 * unknown to the factory, even though they compile and link.
 */
#include "grid/columns/all_columns.h"

#include "grid/columns/admin_columns.h"
#include "grid/columns/attribute_columns.h"
#include "grid/columns/calculation_columns.h"
#include "grid/columns/check_box_columns.h"
#include "grid/columns/descriptive_columns.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/form_columns.h"
#include "grid/columns/item_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/columns/plan_columns.h"
#include "grid/columns/risk_columns.h"
#include "grid/columns/tariff_list_columns.h"
#include "grid/columns/text_columns.h"

namespace tarnok {

void register_all_columns()
{
    register_grid_columns();
    register_figure_columns();
    register_text_columns();
    register_item_columns();
    register_descriptive_columns();
    register_check_box_columns();
    register_calculation_columns();
    register_attribute_columns();
    register_tariff_list_columns();
    register_admin_columns();
    register_plan_columns();
    register_form_columns();
    register_risk_columns();
}

} // namespace tarnok
