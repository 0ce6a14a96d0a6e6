/*
 * Runs the subsystems' rows functions against one RowTable labelled "main". The table and the
 * kernel values are stored by the constructor, and nothing is bound until StartIoc is called. The
 * groups share the table, so a group can build on rows written by the groups before it; moving a
 * call changes what is already bound at that point.
 */
#include "root/tables/MainContextTable.h"

#include "root/rows/Rows.h"

namespace Zintar {

MainContextTable::MainContextTable(ioc::Context& context, KernelValues values)
    : table_(context, "main"), values_(std::move(values)) {}

void MainContextTable::StartIoc() {
    Rows::Kernel::LifeCycle(table_);
    Rows::Kernel::SceneManager(table_);
    // The kernel values go just to the groups that take them as an argument: this one, Services,
    // ModelSync and RootObjects.
    Rows::Kernel::Framework(table_, values_);
    Rows::Levelflow::Match(table_);
    // The services.
    Rows::Social::SocialService(table_);
    Rows::Economy::RewardService(table_);
    Rows::Economy::MysteryBox(table_);
    Rows::Economy::BillingService(table_);
    Rows::Social::SocialNetworkService(table_);
    Rows::Kernel::Services(table_, values_);
    Rows::Vexa::PublishingInterface(table_);
    Rows::Presentation::Settings(table_);
    Rows::Economy::Store(table_);
    // The models.
    Rows::Server::ModelEvents(table_);
    Rows::Server::ModelSync(table_, values_);
    Rows::Data::ConfigModels(table_);
    Rows::Data::StateModels(table_);
    Rows::Economy::Restrictions(table_);
    Rows::Presentation::Sounds(table_);
    Rows::Analytics::Analytics(table_);
    Rows::Presentation::Examples(table_);
    Rows::Economy::EnergySystem(table_);
    Rows::Economy::TickerService(table_);
    Rows::Social::EventSystem(table_);
    Rows::Social::Teams(table_);
    Rows::Kernel::RootObjects(table_, values_);
}

}  // namespace Zintar
