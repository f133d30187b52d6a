/*
 * Runs the client with its default services and returns its result as the exit status.
 */
#include "client/app/run_client.hpp"

int main() { return vandel::app::run_client(vandel::app::default_services()); }
