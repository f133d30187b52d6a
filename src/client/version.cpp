#include "client/version.hpp"
