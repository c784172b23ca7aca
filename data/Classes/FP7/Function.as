// Flash Player 7's Function.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class Function {
    var prototype:Object;
    function apply(thisObject:Object, argArray:Array):Object;
    function call(thisObject:Object, ...args):Object;
}
