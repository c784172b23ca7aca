// Flash Player 7's Error: what a throw statement throws.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class Error {
    var message:String;
    var name:String;
    function Error(message:String);
    function toString():String;
}
