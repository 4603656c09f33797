// The first page the shell loads. The planner is the real start page; replace()
// keeps this hop out of the history so Back never lands on a blank page.
location.replace('/planner');

export {};
