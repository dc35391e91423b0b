// Shared routines of the business code live in this library.
